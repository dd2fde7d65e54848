#include "views/Assignments.h"

#include "components/AssignmentsSectionList.h"
#include "components/ConnectionSpinner.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "model/OneTimeOperations.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/TextField.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/ClassDashboard.h"
#include "utilities/RandomSeedKestro.h"
#include "utilities/Shuffle.h"
#include "views/ApplicationController.h"
#include "views/DashboardLogin.h"
#include "views/MCQBaseView.h"
#include "views/MCQs.h"
#include "views/PellitonHomeView.h"
#include "views/ScreenSupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QModelIndex>
#include <QRegularExpression>
#include <QToolButton>

#include <cmath>

namespace {

// Gives nullptr when the view sits in no tabbed application; setup() and the reply handler then
// fall back to the view's own navigator.
platform::TabbedApplication *tabbedApplicationOf(const QWidget *view)
{
    for (QWidget *w = view->parentWidget(); w; w = w->parentWidget())
        if (auto *app = qobject_cast<platform::TabbedApplication *>(w))
            return app;
    return nullptr;
}

// A record member read as a number: a JSON number, or a text that holds a finite number (the
// service sends some counts as texts); none for anything else.
std::optional<double> numberIn(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The local expiry text of a time in ms since 1970 UTC; times beyond the calendar's range read as
// its ends.
QString expiryText(double validTo)
{
    // 8.64e15 ms is 100 million days either side of 1970. The clamp has to come before the cast,
    // because converting a double beyond the range of qint64 is undefined.
    constexpr double limit = 8.64e15;
    const auto ms = qint64(std::clamp(validTo, -limit, limit));
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd-MM-yy\nHH:mm"));
}

} // namespace

Assignments::Assignments(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("Assignments"));
}

Assignments::~Assignments()
{
    // Both connections have senders that can outlive this screen. Ending one that was not made, or
    // that clearUp() has already ended, does nothing.
    disconnect(_stageResize);
    disconnect(_transitionEnd);
}

QObject *Assignments::createReturnObject()
{
    return _fatController;
}

QString Assignments::identity() const
{
    return views::identityOf(this);
}

bool Assignments::isCurrentView() const
{
    // Compares the controller's record with this screen's identity, so it turns false as soon as
    // another screen registers itself. Without a controller it is false too.
    return _fatController && _fatController->theCurrentView() == identity();
}

QString Assignments::numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers below 1e21 are written digit by digit, so 4294967303 does not become
    // 4.294967303e+09.
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(value, 'f', 0);
    // The shortest text that reads back as the same double: the seed is stored as text and parsed
    // again in buttonClicked().
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<QVariantList> Assignments::rowsFor(const QJsonValue &assignmentData, qint64 nowMs)
{
    const QJsonValue payload = assignmentData.toObject().value(QStringLiteral("payload"));
    if (!payload.isArray() || payload.toArray().isEmpty())
        return std::nullopt;
    const QJsonArray records = payload.toArray();
    QVariantList rows;
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const QJsonObject record = records.at(i).toObject();
        const QJsonValue name = record.value(QStringLiteral("name"));
        const std::optional<double> validTo = numberIn(record.value(QStringLiteral("validTo")));
        const std::optional<double> used = numberIn(record.value(QStringLiteral("used")));
        const std::optional<double> access = numberIn(record.value(QStringLiteral("access")));
        const QJsonValue type = record.value(QStringLiteral("activityDefType"));
        if (!name.isString() || !validTo || !used || !access || !type.isString())
            continue;
        const QJsonValue deleted =
            record.value(QStringLiteral("attributes")).toObject().value(QStringLiteral("deleted"));
        if (!deleted.isUndefined() && !deleted.isNull())
            continue;

        bool enabled = !(*used >= *access && *access != -1);
        QString expiry;
        if (double(nowMs) >= *validTo) {
            enabled = false;
            expiry = QStringLiteral("Expired");
        } else {
            expiry = expiryText(*validTo);
        }
        const QString attempts = *access == -1 ? QStringLiteral("Unlimited")
                                               : numberText(*used) + QLatin1Char('/') + numberText(*access);
        const double validFrom = numberIn(record.value(QStringLiteral("validFrom")))
                                     .value_or(std::numeric_limits<double>::quiet_NaN());
        const QJsonValue uuid = record.value(QStringLiteral("uuid"));
        rows << QVariantMap{
            {QStringLiteral("theName"), name.toString()},
            {QStringLiteral("label"), QStringLiteral("Topic:\n") + name.toString()},
            {QStringLiteral("date"), QStringLiteral("Expires:\n") + expiry},
            {QStringLiteral("attempts"), QStringLiteral("Attempts:\n") + attempts},
            {QStringLiteral("seed"), numberText(validFrom + *used)},
            {QStringLiteral("but_enabled"), enabled},
            {QStringLiteral("activityID"), type.toString()},
            {QStringLiteral("uuid"), uuid.isDouble() ? numberText(uuid.toDouble()) : uuid.toString()}};
    }
    return rows;
}

// Shuffles in place and returns the same list. The generator is made anew and seeded on each call,
// so repeating a seed on an equal list repeats the order.
QVariantList &Assignments::randomisePositonings(QVariantList &list, double seed)
{
    RandomSeedKestro source;
    source.setSeed(RandomSeedKestro::toUint32(seed));
    shuffleWithDraws(list, [&source] { return source.random(); });
    return list;
}

// --- set-up ---

void Assignments::creationComplete()
{
    setup();
}

void Assignments::viewActivate()
{
    if (navigator())
        navigator()->refreshActionBar();
}

void Assignments::setup()
{
    // Without a controller nothing is built and _list stays null, which is why the later handlers
    // test one or the other before they touch a widget.
    _fatController = views::applicationController(this);
    if (!_fatController)
        return;
    _fatController->setScore(0);
    _fatController->setQuestionAlreadyStarted(false);
    _fatController->setDoingAssignment(true);
    // isCurrentView() compares against this entry. It must be set before the transition that
    // brings the screen in ends, or clearUp() would take the new screen for one already left.
    _fatController->setTheCurrentView(identity());
    _httpService = _fatController->httpService();

    setTitle(tr("Assignments"));
    _homeButton =
        MCQBaseView::makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(_homeButton, &QToolButton::clicked, this, [this] {
        // Once a quiz has been pushed, the home button is ignored for the rest of the transition.
        if (navigator() && !_navigated)
            navigator()->popToFirstView();
    });
    setNavigationContent({_homeButton});
    // An empty twin on the right keeps the title in the middle of the bar.
    auto *balance = new QWidget(this);
    balance->setObjectName(QStringLiteral("barBalance"));
    balance->setFixedSize(_homeButton->sizeHint());
    setActionContent({balance});

    OneTimeOperations *operations = OneTimeOperations::sharedInstance();
    _goHomeListener = operations->addEventListener(OneTimeOperations::GO_HOME, this,
                                                   [this](const platform::Event &) { goHome(); });
    _goHome2Listener = operations->addEventListener(OneTimeOperations::GO_HOME2, this,
                                                    [this](const platform::Event &) { goHome(); });

    _list = new AssignmentsSectionList(this);
    _list->setObjectName(QStringLiteral("list"));
    connect(_list, &AssignmentsSectionList::clicked, this, &Assignments::buttonClicked);

    _message = new platform::TextField(this);
    _message->setObjectName(QStringLiteral("message"));
    platform::TextFieldFormat format;
    format.size = 12 * Constants::SCALE_Average;
    // Dark on this edition's light screens, where white could not be read.
    format.color = QColor(0x33, 0x33, 0x33);
    format.align = Qt::AlignHCenter;
    _message->setFormat(format);
    _message->setWordWrap(true);
    _message->setMultiline(true);
    // The text field is as wide as the view and lies above the list, so it would otherwise catch
    // presses meant for the rows.
    _message->setAttribute(Qt::WA_TransparentForMouseEvents);

    _connected = new ConnectionSpinner(this);
    _list->show();
    // The graphic's unscaled size, which handleResize() divides by to get its scale factors.
    _designWidth = assets::connected::VIEW_WIDTH;
    _designHeight = assets::connected::VIEW_HEIGHT;

    platform::TabbedApplication *app = tabbedApplicationOf(this);
    platform::ViewNavigator *selected = app ? app->activeNavigator() : navigator();
    // The signal also comes for this screen's own arrival; clearUp() returns early while the
    // screen is current.
    if (selected)
        _transitionEnd =
            connect(selected, &platform::ViewNavigator::transitionEnd, this, &Assignments::clearUp);
    _stageResize =
        connect(platform::Stage::instance(), &platform::Stage::resized, this, &Assignments::handleResize);
    const QSize stage = platform::Stage::instance()->size();
    _values.theStage = {double(stage.width()), double(stage.height())};
    // Width plus height over 800: a stage of 320 by 480 gives 1, one of 640 by 960 gives 2.
    _values.scaleFactorAverage = (stage.height() + stage.width()) / 800.0;

    if (MCQBaseView::trackerActive())
        platform::Analytics::tracker()->trackView(QStringLiteral("assignments page"));

    // Registered ahead of getAssignments() below, so that a reply cannot come before there is a
    // listener for it.
    _detailsListener = _httpService->addEventListener(
        HTTPService::ASSIGNMENT_DETAILS, this, [this](const platform::Event &) { assignmentsArrived(); });
    // Without stored credentials no request is made: the list stays empty, and the dialog takes
    // the place of the loading graphic and text.
    if (!_fatController->dataPersistence()->readData(DashboardLogin::ZZISH_CREDENTIALS).isEmpty()) {
        _connected->show();
        _message->show();
        _httpService->getAssignments();
        _connected->spin();
    } else {
        _connected->hide();
        _message->hide();
        platform::Dialogs::instance()->showAlert(
            NOT_CONNECTED_DIALOG, QStringLiteral("Connect with the rest of your class!"),
            QStringLiteral(
                "Before you can access your assignments and challenges you must enter a class code, to "
                "find out more click the Connect to Class Dashboard button in the settings menu"),
            {QStringLiteral("Back")});
    }

    if (app)
        app->setTabBarVisible(true);
    // The stage signal reports later changes only, so the first layout is run by hand, after the
    // widgets it places exist.
    handleResize();
}

// --- layout ---

void Assignments::handleResize()
{
    if (_cleanedUp || !_list)
        return;
    const QSize stage = platform::Stage::instance()->size();
    const ScaleFactors f = HomeScreenOrientationValues::stageResized(stage.width(), stage.height(), &_values);
    _values.scaleFactorAverage = (stage.height() + stage.width()) / 800.0;

    // A view that has not been given a size yet is laid out to the stage's size.
    const double W = width() > 0 ? width() : stage.width();
    const double H = height() > 0 ? height() : stage.height();
    const double w = _values.connectIconSize(_designWidth);
    const double h = _values.connectIconSize(_designHeight);
    // A size that is not finite would spread into the scale and position, so the graphic then
    // keeps its previous ones. Otherwise it is centred: 100 wide in a view of 400, it starts at
    // 400 / 2 - 100 / 2 = 150.
    if (std::isfinite(w) && std::isfinite(h)) {
        _connected->setScaleX(w / _designWidth);
        _connected->setScaleY(h / _designHeight);
        _connected->setPosition(W / 2 - w / 2, H / 2 - h / 2);
    }
    _message->setFieldWidth(W);
    _message->setText(LOADING_TEXT);
    // Measured up from the graphic's top edge, so the graphic has to be placed first.
    _message->setPosition(0, _connected->y() - 30 * f.y);
    _list->setGeometry(0, 0, int(W), int(H));
    // The list fills the whole view and must stay beneath the graphic and the message.
    _list->lower();

    if (HomeScreenOrientationValues::needsLayout(theOrientation)) {
        // These scales are shared by the whole program and are set before the rows are handed
        // over, so that the rows are drawn with the new values.
        Constants::SCALE_X = f.x;
        Constants::SCALE_Y = f.y;
        // Every row is drawn again at the new scale.
        _list->setRows(arrCollectEmpty);
        _list->setRows(arrCollect);
        arrCollect = _list->rows();
    }
}

void Assignments::assignmentsArrived()
{
    if (_cleanedUp || !_fatController)
        return;
    // The listener serves one reply. Zeroing its id tells clearUp() that nothing is left to
    // remove.
    _httpService->removeEventListener(_detailsListener);
    _detailsListener = 0;
    _connected->hide();
    _message->hide();
    const std::optional<QVariantList> rows =
        rowsFor(_fatController->assignmentData(), QDateTime::currentMSecsSinceEpoch());
    if (!rows) {
        platform::Dialogs::instance()->showAlert(
            NO_ASSIGNMENTS_DIALOG, QStringLiteral("You don't have any assignments"),
            QStringLiteral("Check back with your teacher to see if he or she forgot to set any!"),
            {QStringLiteral("Back")});
        return;
    }
    _list->setRows(*rows);
    // The shortened topics stay shortened when the rows are drawn again.
    arrCollect = _list->rows();
}

// --- a press ---

void Assignments::buttonClicked(const QModelIndex &index)
{
    if (_cleanedUp || !_fatController || _navigated)
        return;
    // Taps are numbered before the row is checked, so even a tap on a disabled row makes an
    // earlier request stale. If press 1 is waiting and press 2 follows, the reply carrying 1 no
    // longer equals _press and is dropped.
    const int press = ++_press;
    // The reply can arrive after the screen has been deleted; the guarded pointer is then null and
    // the reply is ignored.
    QPointer<Assignments> self(this);
    _httpService->setQuestionsResponder(
        _httpService->makeResponder(this, [self, press](const QVariant &reply) {
            if (self)
                self->getQuestionsMinResult_resultHandler(reply, press);
        }));
    const int row = index.isValid() ? index.row() : -1;
    if (row < 0 || !_list->isRowEnabled(row))
        return;
    const QVariantMap data = _list->rowData(row);
    _uuid = data.value(QStringLiteral("uuid")).toString();
    _activityType = data.value(QStringLiteral("activityID")).toString();
    // A separate copy, because editionAllows() may cut the tier out of it, while _activityType
    // keeps the full text for the dashboard activity.
    QString sectionKey = _activityType;
    if (!editionAllows(data.value(QStringLiteral("theName")).toString(), sectionKey)) {
        // A refused press asks for nothing; a later reply is not this press's.
        ++_press;
        return;
    }
    // Kept in a member because the shuffle waits until the questions have arrived.
    theSeed = data.value(QStringLiteral("seed")).toString().toDouble();
    _fatController->setSectionTitle(sectionKey);
    _fatController->setSectionDisplayName(sectionKey);
    _list->setLoadingMessage(row);
    _httpService->makeQuestionsCall(sectionKey);
}

// Checks the assignment's name against the tier and board settings and shows a dialog on refusal.
// Editions in neither group below pass unchecked, and only the first group alters `sectionKey`.
bool Assignments::editionAllows(const QString &name, QString &sectionKey)
{
    const auto refuse = [](const QString &message) {
        platform::Dialogs::instance()->showAlert(SETTINGS_ALERT_DIALOG, QStringLiteral("Settings Alert"),
                                                 message);
        return false;
    };
    if (Constants::SERVICE == EditionSettings::string(QStringLiteral("mathsService")) ||
        Constants::SERVICE == EditionSettings::string(QStringLiteral("frenchService"))) {
        if (Constants::TIER1_CHOICE == QLatin1String("Higher") &&
            !name.contains(QLatin1String("Higher"), Qt::CaseInsensitive))
            return refuse(QStringLiteral("Your app is currently set to Higher tier, please change to "
                                         "Foundation tier using the Reset Options "
                                         "button in the Settings menu in order to start this assignment."));
        if (Constants::TIER1_CHOICE == QLatin1String("Foundation") &&
            !name.contains(QLatin1String("Foundation"), Qt::CaseInsensitive))
            return refuse(QStringLiteral("Your app is currently set to Foundation tier, please change to "
                                         "Higher tier using the Reset Options "
                                         "button in the Settings menu in order to start this assignment."));
        for (const QLatin1String tier : {QLatin1String("- Higher"), QLatin1String("- Foundation")}) {
            // Removes the first match, ignoring case. In "Algebra - Higher" the match is at 8 and
            // is 8 characters long, which leaves "Algebra " with its trailing space.
            const qsizetype at = sectionKey.indexOf(tier, 0, Qt::CaseInsensitive);
            if (at >= 0)
                sectionKey.remove(at, tier.size());
        }
    } else if (EditionSettings::stringList(QStringLiteral("scienceServices")).contains(Constants::SERVICE)) {
        // All three choices must be found somewhere in the name. They are used as regular
        // expressions and, unlike the tier test above, respect case.
        for (const QString &choice :
             {Constants::BOARD_CHOICE, Constants::TIER1_CHOICE, Constants::TIER2_CHOICE}) {
            if (!QRegularExpression(choice).match(name).hasMatch())
                return refuse(QStringLiteral("Your app's Boards or Tier settings do not match those required "
                                             "for this assignment, please "
                                             "change your settings using the Reset Options button in the "
                                             "Settings menu in order to proceed."));
        }
    }
    return true;
}

void Assignments::getQuestionsMinResult_resultHandler(const QVariant &reply, int press)
{
    // Only the reply to the latest press opens a quiz, and only while this screen is shown.
    if (press != _press || _navigated || _cleanedUp || !isCurrentView())
        return;
    // A reply of another type counts as no questions. The empty list is still stored in the
    // controller, but no quiz opens and a row can be pressed again.
    QVariantList questions = reply.typeId() == QMetaType::QVariantList ? reply.toList() : QVariantList();
    if (Constants::TEST_MATH)
        PellitonHomeView::keepMarkupRecords(questions);
    // The test setting keeps the order in which the questions were delivered.
    if (!Constants::TEST_ALL_QUESTIONS_IN_ORDER)
        randomisePositonings(questions, theSeed);
    _fatController->setQuestionData(questions);
    if (questions.isEmpty())
        return;

    // "notSet" is the controller's text for having no class code; the dashboard is then left alone
    // and the quiz still opens.
    if (Constants::ZZISH && _fatController->zzishClassCode() != QLatin1String("notSet")) {
        platform::ClassDashboard *dashboard = platform::ClassDashboard::instance();
        // Without a class-dashboard user no activity can be made; the quiz then reports nothing,
        // rather than to an activity of an earlier assignment.
        QString activity;
        if (!_fatController->zzishUser().isEmpty()) {
            activity = dashboard->createActivity(_fatController->zzishUser(), _activityType);
            dashboard->setActivityAssignment(activity, _uuid, _fatController->zzishClassCode());
            dashboard->startActivity(activity);
        }
        _fatController->setZzishActivity(activity);
    }
    // Set before the push, so that taps, the home button and further replies do nothing while the
    // quiz slides in.
    _navigated = true;
    _fatController->setSaveResultToGraph(true);
    _fatController->setQuestionNumber(0);
    platform::TabbedApplication *app = tabbedApplicationOf(this);
    platform::ViewNavigator *nav = app ? app->activeNavigator() : navigator();
    if (nav)
        nav->pushView<MCQs>(_fatController);
}

// --- leaving ---

void Assignments::goHome()
{
    // Both events lead here, and the first to arrive removes both listeners, so the move to the
    // first tab happens once.
    OneTimeOperations *operations = OneTimeOperations::sharedInstance();
    operations->removeEventListener(_goHomeListener);
    operations->removeEventListener(_goHome2Listener);
    _goHomeListener = _goHome2Listener = 0;
    if (platform::TabbedApplication *app = tabbedApplicationOf(this))
        app->setSelectedIndex(0);
}

void Assignments::clearUp()
{
    // Runs at most once, and not while this screen is still the current one.
    if (_cleanedUp || !_fatController || isCurrentView())
        return;
    // Set before anything is deleted, so that a resize, press or reply arriving from now on
    // returns at once.
    _cleanedUp = true;
    disconnect(_transitionEnd);
    disconnect(_stageResize);
    OneTimeOperations *operations = OneTimeOperations::sharedInstance();
    operations->removeEventListener(_goHomeListener);
    operations->removeEventListener(_goHome2Listener);
    // The id is non-zero only while the assignments reply is still awaited, and the service may
    // already be gone.
    if (_httpService && _detailsListener)
        _httpService->removeEventListener(_detailsListener);
    arrCollect.clear();
    for (QWidget *w : navigationContent() + actionContent())
        delete w;
    setNavigationContent({});
    setActionContent({});
    for (QObject *child : children())
        if (child->isWidgetType())
            delete child;
    // handleResize() tests _list, and the accessors return these pointers, so they must not keep
    // the old addresses.
    _list = nullptr;
    _connected = nullptr;
    _message = nullptr;
    _homeButton = nullptr;
}
