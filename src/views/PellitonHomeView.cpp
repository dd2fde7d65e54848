#include "views/PellitonHomeView.h"

#include "components/ButtonBar.h"
#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "model/OneTimeOperations.h"
#include "model/QuestionRows.h"
#include "model/ServerText.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/Sprite.h"
#include "platform/display/SvgArt.h"
#include "platform/display/TextField.h"
#include "platform/navigator/ActionBar.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/ClassDashboard.h"
#include "platform/services/Rating.h"
#include "platform/text/FittingSize.h"
#include "platform/text/QtTextMetrics.h"
#include "skins/VectorArt.h"
#include "skins/VerticalButtonBar.h"
#include "utilities/SeededRand.h"
#include "views/DashboardLogin.h"
#include "views/InfoPage.h"
#include "views/Login.h"
#include "views/MCQBaseView.h"
#include "views/MCQs.h"
#include "views/SettingsPage.h"
#include "views/ThinScrollBar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <cmath>

namespace {

// The runtime's timer: started when the application's code is loaded.
const QElapsedTimer &applicationTimer()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// This call starts the clock during static initialisation. Without it the static inside
// applicationTimer() would start at the first shuffle, and the elapsed time used as a seed would
// begin near zero there.
[[maybe_unused]] const bool timerStarted = applicationTimer().isValid();

// Numbers of the questions requests made from home screens in this run; only the latest may open
// a quiz.
quint64 &latestQuestionRequest()
{
    // Presses count up from 1 because the number is incremented before use. That leaves 0 for
    // replies that belong to no numbered press, which getQuestionsMinResult_resultHandler() tests
    // for.
    static quint64 latest = 0;
    return latest;
}

quint64 &viewGeneration()
{
    // Each home view takes a new number, and so does each restart of one, so two home views in the
    // same run do not share an identity string.
    static quint64 generation = 0;
    return generation;
}

// Counts the login requests shown, so that a home view knows whether the open one is its own.
int &loginRequestGeneration()
{
    static int generation = 0;
    return generation;
}

constexpr int HEADER_BROWN = 0x8B5A2B;

bool analyticsTrackerOn()
{
    // Callers use tracker() without a null check of their own, because a true result here already
    // means that a tracker exists.
    auto *tracker = platform::Analytics::tracker();
    return tracker && tracker->isSupported() && !Constants::TEST;
}

QDateTime firstDate(const QVariantList &list)
{
    // A date file holds a list with the date as its first entry. An empty list or an entry of
    // another type gives an invalid QDateTime, which callers read as "no date". The type test is
    // strict: a date kept as text is not converted.
    if (list.isEmpty())
        return {};
    const QVariant v = list.first();
    if (v.typeId() != QMetaType::QDateTime)
        return {};
    return v.toDateTime();
}

// The options page's bars: the entries stacked in one column.
ButtonBar *makeOptionsBar(const QString &id, const QStringList &entries, QWidget *parent)
{
    auto *bar = new ButtonBar(parent);
    bar->setObjectName(id);
    bar->setSkin(std::make_unique<VerticalButtonBar>());
    bar->setDataProvider(entries);
    return bar;
}

platform::TextFieldFormat textFormat(const QString &font, double size, QColor color = QColor(0, 0, 0))
{
    platform::TextFieldFormat f;
    f.font = font;
    f.size = size;
    f.color = color;
    return f;
}

} // namespace

// --- PellitonHomeView ---

PellitonHomeView::PellitonHomeView(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("PellitonHomeView"));
    // The controller's theCurrentView is compared with this string in isCurrentHome() and
    // clearUp(), which is how a home view finds out that another view has taken its place.
    _identity = QStringLiteral("PellitonHomeView#%1").arg(++viewGeneration());
}

PellitonHomeView::~PellitonHomeView()
{
    disconnect(_stageResize);
    disconnect(_addedToStage);
    disconnect(_tabChange);
    disconnect(_transitionEnd);
}

bool PellitonHomeView::backKeyPressed()
{
    return true;
}

std::uint32_t PellitonHomeView::applicationMilliseconds()
{
    // The cast keeps the low 32 bits, so the value wraps to 0 after about 49.7 days of running.
    // That does not matter to a shuffle seed, but the value is not fit for measuring long spans.
    return std::uint32_t(applicationTimer().elapsed());
}

bool PellitonHomeView::checkIfOutOfDate(const DataPersistence &storage, const QString &key)
{
    const QDateTime downloaded = firstDate(storage.readData(key));
    const QDateTime lastUpdate = firstDate(storage.readData(DATABASE_LASTUPDATE_FILENAME));
    // If either date is missing the data counts as current, so a first run without a stored update
    // date does not force a download. With both present, a download at 10:00 and an update at
    // 12:00 give true; equal times give false.
    if (!downloaded.isValid() || !lastUpdate.isValid())
        return false;
    return lastUpdate.toMSecsSinceEpoch() > downloaded.toMSecsSinceEpoch();
}

QString PellitonHomeView::displayNameOf(const QString &sectionKey)
{
    // "free_Algebra" is shown as "Algebra"; 5 is the length of the prefix. The full key, prefix
    // included, is still what requests and storage names use.
    return sectionKey.startsWith(QLatin1String("free_")) ? sectionKey.mid(5) : sectionKey;
}

QString PellitonHomeView::cacheSuffix(const QString &sectionKey)
{
    // The parts are joined without a separator, in the order section, board, tier 1, tier 2.
    // storeQuestions() builds the same string from a request, so both must change together, or
    // stored questions would not be found again.
    return sectionKey + Constants::BOARD_CHOICE + Constants::TIER1_CHOICE + Constants::TIER2_CHOICE;
}

QVariantList &PellitonHomeView::randomisePositonings(QVariantList &list)
{
    // Shuffles the caller's list in place and returns the same list, so a caller that needs the
    // old order must copy it first.
    if (!Constants::TEST_ALL_QUESTIONS_IN_ORDER)
        SeededRand::shuffle(list, applicationMilliseconds());
    return list;
}

DataPersistence *PellitonHomeView::getDataPersistenceManager() const
{
    return _fatController ? _fatController->dataPersistence() : nullptr;
}

platform::TabbedApplication *PellitonHomeView::tabbedApplication() const
{
    // Walks up the parents until it meets the tabbed application. The result is null when the view
    // stands in a plain navigator or has no parent yet, so callers test it.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *app = qobject_cast<platform::TabbedApplication *>(w))
            return app;
    return nullptr;
}

bool PellitonHomeView::hasStage() const
{
    return !platform::Stage::instance()->size().isEmpty();
}

bool PellitonHomeView::isCurrentHome() const
{
    // A late reply may open a quiz only if all of this holds: the view has not been cleared up,
    // the controller names it as current, and it is on top of its own navigator's stack.
    return !_cleanedUp && _fatController && _fatController->theCurrentView() == _identity && navigator() &&
           navigator()->activeView() == this;
}

void PellitonHomeView::trackView(const QString &screen) const
{
    if (analyticsTrackerOn())
        platform::Analytics::tracker()->trackView(screen);
}

void PellitonHomeView::viewActivate()
{
    // The bar's title and buttons were made while the view was being created, after the
    // navigator had last drawn the bar.
    if (navigator())
        navigator()->refreshActionBar();
}

void PellitonHomeView::creationComplete()
{
    // Finds which tab holds this view's navigator. It has to happen before startTheFatController()
    // connects tabChanged, because tabbedViewChanging() compares the new index with _tabIndex to
    // tell its own tab from the others.
    if (platform::TabbedApplication *app = tabbedApplication()) {
        for (int i = 0; i < app->tabCount(); ++i)
            if (app->navigator(i) == navigator())
                _tabIndex = i;
    }
    startTheFatController();
}

// --- start-up ---

void PellitonHomeView::startTheFatController()
{
    // Serves a new view and a restarted one alike. The order matters: the children must exist
    // before later steps show, hide or place them, the controller must be known before storage is
    // read, and the stored choices must be in Constants before handleResize(), which picks the
    // page to lay out by INITIAL_OPTIONS.
    platform::TabbedApplication *app = tabbedApplication();
    if (Constants::HIGH_SCHOOL) {
        if (app)
            app->setTabBarVisible(false);
        Constants::TAB_HEIGHT = 0;
    } else if (app) {
        // The tab bar belongs to the home: the quiz and results screens hide it while they show.
        app->setTabBarVisible(true);
    }

    oneTimeOperations = OneTimeOperations::sharedInstance();
    homeScreenOrientationValues = HomeScreenOrientationValues();
    optionsScreenOrientationValues = OptionsMenuOrientationValues();

    // This connection outlives actuallyClearUp(), unlike the others: a cleared-up home needs it to
    // hear that its tab has been chosen again. restartAsNewView() drops it before coming back
    // here, so it is not made twice.
    if (app)
        _tabChange = connect(app, &platform::TabbedApplication::tabChanged, this,
                             &PellitonHomeView::tabbedViewChanging);

    makeChildren();
    if (Constants::RESETTING_OPTIONS)
        _helpBtn->hide();

    // A return by pop hands the controller back as the popped view's returned object.
    QObject *returned = navigator() && !_cleanedUp ? navigator()->poppedViewReturnedObject() : nullptr;
    auto *poppedController = qobject_cast<PellitonFatController *>(returned);
    _fromPop = poppedController != nullptr;
    _fatController = _fromPop ? poppedController : qobject_cast<PellitonFatController *>(data());
    // Cleared only now because the popped object above is read with the old value. On a restart
    // the flag is still true, so an object left over from an earlier pop is ignored and the
    // controller comes from data().
    _cleanedUp = false;
    if (!_fatController)
        return;
    _httpService = _fatController->httpService();
    _httpService->setUp(this, [this](const QVariant &reply) {
        if (_fatController)
            getQuestionsMinResult_resultHandler(reply, requestFromChoices(_fatController->sectionTitle()));
    });
    // Coming back from a popped screen is not a new launch, so it must not reach
    // applicationLaunched() at the end of initAppRater().
    if (!_fromPop)
        initAppRater();

    installQuestionsResponder();
    _fatController->setDoingAssignment(false);

    DataPersistence *storage = getDataPersistenceManager();
    const QVariantList storedOptions = storage->readData(OPTIONS_UPDATE_FILENAME);
    const QVariantList classLink = storage->readData(DashboardLogin::ZZISH_CREDENTIALS);
    // The link is restored only while the controller has no user, so coming home again does not
    // create a second one. The size test covers the entries 0 to 2 read below.
    if (_fatController->zzishUser().isEmpty() && classLink.size() > 2 && Constants::ZZISH) {
        // The class link holds the display name, the class code and the account's user name.
        platform::ClassDashboard *dashboard = platform::ClassDashboard::instance();
        const QString user = dashboard->createUser(classLink.at(2).toString());
        dashboard->setUserName(user, classLink.at(0).toString());
        _fatController->setZzishUser(user);
        _fatController->setZzishClassCode(classLink.at(1).toString());
    }

    const QVariantList profile = storage->readData(MEMBER_PROFILE_FILENAME);
    newProfile.reset();
    // The stored type is tested first because value<UserProfile>() on anything else would yield a
    // default-made profile. With the test, unusable data leaves newProfile empty and leads to
    // forceLogin().
    if (!profile.isEmpty() && profile.first().metaType() == QMetaType::fromType<UserProfile>())
        newProfile = profile.first().value<UserProfile>();
    if (newProfile && newProfile->registered())
        reLogin();
    else
        forceLogin();

    if (!storedOptions.isEmpty()) {
        // Stored options mean that the choice was made earlier, so the options page is skipped.
        // RESETTING_OPTIONS keeps it open for a user who has asked to choose again.
        if (!Constants::RESETTING_OPTIONS)
            Constants::INITIAL_OPTIONS = false;
        QStringList choices;
        for (const QVariant &v : storedOptions)
            choices << ServerText::name(v.toString());
        // A short list reads as empty choices where entries are missing.
        while (choices.size() < 3)
            choices << QString();
        Constants::CHOSEN_OPTIONS_ARRAY = choices;
        Constants::BOARD_CHOICE = choices.at(0);
        Constants::TIER1_CHOICE = choices.at(1);
        Constants::TIER2_CHOICE = choices.at(2);
    }

    if (hasStage()) {
        _viewCreationComplete = true;
        handleResize();
    } else {
        // Without a stage size nothing can be laid out, so the first resize with a real size
        // finishes the start-up and then disconnects itself. Sections may have arrived in the
        // meantime; populateSections() returned early for them, because _viewCreationComplete was
        // still false, and is therefore called again here.
        _addedToStage = connect(platform::Stage::instance(), &platform::Stage::resized, this, [this] {
            if (!hasStage())
                return;
            disconnect(_addedToStage);
            _viewCreationComplete = true;
            handleResize();
            if (_fatController && _fatController->sectionsDownloaded())
                populateSections();
        });
    }

    if (navigator())
        _transitionEnd =
            connect(navigator(), &platform::ViewNavigator::transitionEnd, this, &PellitonHomeView::clearUp);

    // On a first start with INITIAL_OPTIONS set neither branch runs: nothing is loaded until the
    // user has chosen, and then startUp() calls initialLoadUp().
    if (_fromPop)
        poppedLoadUp();
    else if (!Constants::INITIAL_OPTIONS)
        initialLoadUp();

    _fatController->setTheCurrentView(_identity);
    _fatController->setSignificantEventAble(true);
    disableFirstTab();
}

void PellitonHomeView::makeChildren()
{
    _helpBtn = new QToolButton;
    _helpBtn->setObjectName(QStringLiteral("helpBtn"));
    _helpBtn->setText(QStringLiteral("?"));
    _helpBtn->setToolTip(tr("Help"));
    _helpBtn->setAccessibleName(tr("Help"));
    _helpBtn->setStyleSheet(
        QStringLiteral("QToolButton { color: white; font-weight: bold; font-size: 22px; border: none; }"));
    connect(_helpBtn, &QToolButton::clicked, this, &PellitonHomeView::goHelp);
    _settingsBtn = new QToolButton;
    _settingsBtn->setObjectName(QStringLiteral("SettingsBtn"));
    // A first start's options page hides it.
    MCQBaseView::setBarIconWhenShown(_settingsBtn, QStringLiteral("graph_icon"));
    _settingsBtn->setToolTip(tr("Progress charts"));
    _settingsBtn->setAccessibleName(tr("Progress charts"));
    _settingsBtn->setIconSize(QSize(28, 28));
    _settingsBtn->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    connect(_settingsBtn, &QToolButton::clicked, this, &PellitonHomeView::goSettings);
    // The bar shows what it is given; each button sits in a holder so that the button itself can
    // be hidden and shown by the pages.
    auto holder = [](QToolButton *button) {
        auto *box = new QWidget;
        box->setFixedSize(40, 40);
        button->setParent(box);
        button->setGeometry(0, 0, 40, 40);
        return box;
    };
    setNavigationContent({holder(_helpBtn)});
    setActionContent({holder(_settingsBtn)});
    setTitle(Constants::APP_NAME);

    busyIndicator = new QProgressBar(this);
    busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    // An equal minimum and maximum make Qt draw a moving bar without a percentage, as the length
    // of a download is not known here.
    busyIndicator->setRange(0, 0);
    busyIndicator->setTextVisible(false);
    busyIndicator->setAccessibleName(tr("Loading"));

    iconGroup = new platform::Sprite(this);
    iconGroup->setObjectName(QStringLiteral("iconGroup"));
    logo = new assets::icon_categories(iconGroup);
    logo->setObjectName(QStringLiteral("logo"));

    _notepad = new NotepadStretch(this);
    _notepad->setObjectName(QStringLiteral("notepad"));
    _notepad->hide();

    _welcomeText = new platform::TextField(this);
    _welcomeText->setObjectName(QStringLiteral("welcomeText"));
    _instructText = new platform::TextField(this);
    _instructText->setObjectName(QStringLiteral("instructText"));

    _butScroller = new QScrollArea(this);
    _butScroller->setObjectName(QStringLiteral("butScroller"));
    _butScroller->setFrameShape(QFrame::NoFrame);
    _butScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // See-through without a style sheet: a sheet here would be matched against every widget of
    // every section button.
    _butScroller->viewport()->setAutoFillBackground(false);
    // The buttons leave 5 sx free on the right; the bar stays inside that margin.
    views::useThinScrollBar(_butScroller, 5);
    _butScroller->hide();

    _startButContainer = new platform::Sprite(this);
    _startButContainer->setObjectName(QStringLiteral("startButContainer"));
    _startButton = new PLButton(1, 100, true, 16, _startButContainer);
    _startButton->setObjectName(QStringLiteral("startButton"));
    // The start button is driven by eventFilter(), which calls startPressed() and startUp(), and
    // not by the CLICKED event that the section buttons use.
    _startButton->installEventFilter(this);
    _startButContainer->hide();

    optionsVGroup = new QWidget(this);
    optionsVGroup->setObjectName(QStringLiteral("optionsVGroup"));
    optionsVGroup->hide();
    _boardCaption = new platform::TextField(optionsVGroup);
    _boardCaption->setObjectName(QStringLiteral("boardCaption"));
    _boardCaption->hide();
    _boardOptionsBar =
        makeOptionsBar(QStringLiteral("boardOptionsBar"), Constants::BOARD_OPTIONS, optionsVGroup);
    _boardOptionsBar->hide();
    _tier1Caption = new platform::TextField(optionsVGroup);
    _tier1Caption->setObjectName(QStringLiteral("tier1Caption"));
    _tier1Caption->hide();
    _tierOptionsBar =
        makeOptionsBar(QStringLiteral("tierOptionsBar"), Constants::TIER_OPTIONS1, optionsVGroup);
    // Both tier bars start disabled. buttonBarChangeHandler() opens tier 1 after a board is chosen
    // and tier 2 after tier 1, while loadOptionsComponents() opens them directly where no board
    // has to come first or choices already exist.
    _tierOptionsBar->setEnabled(false);
    _tierOptionsBar->hide();
    _tier2Caption = new platform::TextField(optionsVGroup);
    _tier2Caption->setObjectName(QStringLiteral("tier2Caption"));
    _tier2Caption->hide();
    _tier2OptionsBar =
        makeOptionsBar(QStringLiteral("tier2OptionsBar"), Constants::TIER_OPTIONS2, optionsVGroup);
    _tier2OptionsBar->setEnabled(false);
    _tier2OptionsBar->hide();
    for (ButtonBar *bar : {_boardOptionsBar, _tierOptionsBar, _tier2OptionsBar}) {
        // The bar's object name is its identifier in buttonBarChangeHandler(), so renaming a bar
        // above means changing the comparison there too.
        connect(bar, &ButtonBar::changed, this,
                [this, id = bar->objectName()](int index) { buttonBarChangeHandler(id, index); });
    }

    // A sibling made later lies above an earlier one, so the busy bar, which was made first, has
    // to be raised at the end.
    busyIndicator->raise();
}

void PellitonHomeView::handleResize()
{
    if (_cleanedUp)
        return;
    // The start-up code also calls this method directly. Dropping the old connection before making
    // a new one keeps it to a single connection, so one resize runs the layout once.
    disconnect(_stageResize);
    _stageResize = connect(platform::Stage::instance(), &platform::Stage::resized, this,
                           &PellitonHomeView::handleResize);

    platform::TabbedApplication *app = tabbedApplication();
    const bool barShown = navigator() && actionBarVisible();
    // The bar heights are written before the layouts below, which subtract them from the stage
    // height.
    Constants::ACTION_BAR_HEIGHT = barShown ? platform::ActionBar::preferredHeight : 0;
    Constants::TAB_HEIGHT = app ? app->tabBarHeight() : 0;

    const double W = platform::Stage::instance()->fullScreenWidth();
    const double H = platform::Stage::instance()->fullScreenHeight();
    const ScaleFactors f = HomeScreenOrientationValues::stageResized(
        W, H, &homeScreenOrientationValues, HomeScreenOrientationValues::SharedAverage::Write);
    // The options page gets the same stage size and factors as the sections page, so that both are
    // laid out to one scale.
    static_cast<HomeScreenOrientationValues &>(optionsScreenOrientationValues).theStage = {W, H};
    optionsScreenOrientationValues.scaleFactorX = f.x;
    optionsScreenOrientationValues.scaleFactorY = f.y;
    optionsScreenOrientationValues.scaleFactorAverage = f.average;
    if (_fatController) {
        _fatController->setScaleFactorX(f.x);
        _fatController->setScaleFactorY(f.y);
        _fatController->setDeviceSize(QRectF(0, 0, W, H));
    }

    // The logo's text needs a stage before it is made, and is made once. restartAsNewView() resets
    // the flag because the old text was deleted together with iconGroup.
    if (!_firstResizeDone) {
        _firstResizeDone = true;
        _logoText = new platform::TextField(iconGroup);
        _logoText->setObjectName(QStringLiteral("logoText"));
        platform::TextFieldFormat format =
            textFormat(QStringLiteral("chalkDuster"), 36, QColor(0xFF, 0xFF, 0xFF));
        format.align = Qt::AlignHCenter;
        _logoText->setFormat(format);
        _logoText->setText(QStringLiteral("PL"));
        _logoText->setPosition(50, 24);
    }

    if (app) {
        QFont font = app->tabBar()->font();
        // At a horizontal factor of 1.5 the labels are 21 pixels high. The lower bound of 1 is
        // there because Qt does not accept a pixel size of 0.
        font.setPixelSize(qMax(1, int(14 * f.x)));
        if (app->tabBar()->font() != font) {
            app->tabBar()->setFont(font);
            // The bar takes the height that its new labels need, and the layout below uses it.
            app->setTabBarVisible(app->tabBarVisible());
            Constants::TAB_HEIGHT = app->tabBarHeight();
        }
    }

    if (busyIndicator)
        busyIndicator->setGeometry(int(W / 2 - 40 * f.x), int(H / 2 - 40 * f.y), int(80 * f.x),
                                   int(8 * f.y) + 4);

    if (HomeScreenOrientationValues::needsLayout(theOrientation))
        onOrientationChange();
    // This has to come after onOrientationChange(): layOutSectionsPage() hides the options column
    // and the start button and writes the instruction text, and the options page must then show
    // and write its own.
    if (Constants::INITIAL_OPTIONS)
        loadOptionsComponents();
    else
        placeOptionsPageWhileLoading();
    update();
}

void PellitonHomeView::initAppRater()
{
    platform::Rating *rating = platform::Rating::instance();
    if (!rating->initialise())
        return;
    _ratingSetUp = true;
    // Answers while this view lives; the connection goes with the view.
    connect(rating, &platform::Rating::rateChosen, this, [rating, this] {
        // Choosing to rate ends the prompting, so this view drops its three answer handlers
        // together. The other two answers reset the counts and set a new distance to the next
        // prompt: 2 significant events for "later", 10 for "decline".
        rating->setAutoPrompt(false);
        disconnect(rating, nullptr, this, nullptr);
    });
    connect(rating, &platform::Rating::laterChosen, this, [rating] {
        rating->resetCounts();
        rating->setSignificantEventsUntilPrompt(2);
    });
    connect(rating, &platform::Rating::declineChosen, this, [rating] {
        rating->resetCounts();
        rating->setSignificantEventsUntilPrompt(10);
    });
    if (Constants::platform() == Constants::PLATFORM_APPLE)
        rating->setApplicationId(Constants::APPLE_APP_ID, platform::Rating::Store::Apple);
    else
        rating->setApplicationId(EditionSettings::string(QStringLiteral("androidPackagePrefix")) +
                                     Constants::APP_IDENTIFIER,
                                 platform::Rating::Store::Android);
    rating->setStorePage(QUrl(EditionSettings::string(QStringLiteral("storePage"))));
    rating->setTitle(QStringLiteral("How are we doing?"));
    rating->setMessage(
        QStringLiteral("Our apps are designed to help you revise on the move, wherever you are! We'd "
                       "love to hear your feedback, so please take a moment to rate this app or write "
                       "a review"));
    rating->setRateLabel(QStringLiteral("Sure"));
    rating->setDeclineLabel(QStringLiteral("No thanks"));
    rating->setLaterLabel(QStringLiteral("Another time"));
    rating->setSignificantEventsUntilPrompt(2);
    rating->setDaysUntilPrompt(-1);
    rating->applicationLaunched();
}

void PellitonHomeView::reLogin()
{
    // Needs a value in newProfile; startTheFatController() calls this only after testing for a
    // registered profile.
    if (_httpService)
        _httpService->reLogin(this, newProfile->username());
}

void PellitonHomeView::forceLogin()
{
    if (Constants::HIGH_SCHOOL)
        return;
    // A listener left from an earlier request goes first, so that one event opens one login page.
    // The page itself opens when GO_TO_LOGIN_PAGE is dispatched, not when the dialog is shown.
    oneTimeOperations->removeEventListener(OneTimeOperations::GO_TO_LOGIN_PAGE, this);
    oneTimeOperations->addEventListener(OneTimeOperations::GO_TO_LOGIN_PAGE, this,
                                        [this](const platform::Event &) { goLoginPage(); });
    platform::Dialogs::instance()->showAlert(LOGIN_REQUEST_DIALOG, Constants::LOGIN_REQUEST_TITLE,
                                             Constants::LOGIN_REQUEST_BODY, {QStringLiteral("OK")});
    _loginRequest = ++loginRequestGeneration();
}

void PellitonHomeView::goLoginPage()
{
    oneTimeOperations->removeEventListener(OneTimeOperations::GO_TO_LOGIN_PAGE, this);
    platform::TabbedApplication *app = tabbedApplication();
    // The event may come while another tab is in front, so the login page goes to the active tab's
    // navigator and this view's own navigator is used only without a tabbed application.
    platform::ViewNavigator *nav = app ? app->activeNavigator() : navigator();
    if (nav)
        nav->pushView<Login>(_fatController);
}

void PellitonHomeView::disableFirstTab()
{
    if (platform::TabbedApplication *app = tabbedApplication()) {
        // The filter watches the whole tab bar, and eventFilter() decides by position: mouse
        // presses, releases and double clicks on tab 0 are swallowed, those on other tabs pass.
        app->tabBar()->removeEventFilter(this);
        app->tabBar()->installEventFilter(this);
    }
    _firstTabInert = true;
}

void PellitonHomeView::enableFirstTab()
{
    if (platform::TabbedApplication *app = tabbedApplication())
        app->tabBar()->removeEventFilter(this);
    _firstTabInert = false;
}

// --- action bar ---

void PellitonHomeView::goHelp()
{
    enableFirstTab();
    if (Constants::HIGH_SCHOOL) {
        // In the high-school edition the help button reopens the options page through a new home
        // view. Emptying the stored options keeps startTheFatController() from overwriting the
        // choices in Constants, which stay in memory, so the new page can preselect them and offer
        // "Save new options". RESETTING_OPTIONS hides the help button there.
        Constants::INITIAL_OPTIONS = true;
        Constants::RESETTING_OPTIONS = true;
        getDataPersistenceManager()->saveData({}, OPTIONS_UPDATE_FILENAME);
        navigator()->pushView<PellitonHomeView>(data());
        return;
    }
    Constants::RESETTING_OPTIONS = false;
    if (analyticsTrackerOn())
        platform::Analytics::tracker()->trackEvent(QStringLiteral("homeUIButtonPressed"),
                                                   QStringLiteral("info"));
    QVariantList choices;
    for (const QString &c : std::as_const(Constants::CHOSEN_OPTIONS_ARRAY))
        choices << c;
    getDataPersistenceManager()->saveData(choices, OPTIONS_UPDATE_FILENAME);
    navigator()->pushView<InfoPage>(_fatController, platform::Transition::SlideRight);
}

void PellitonHomeView::goSettings()
{
    enableFirstTab();
    if (analyticsTrackerOn())
        platform::Analytics::tracker()->trackEvent(QStringLiteral("graphButtonPressed"),
                                                   QStringLiteral("fromHome"));
    navigator()->pushView<SettingsPage>(_fatController);
}

// --- options page ---

void PellitonHomeView::loadOptionsComponents()
{
    // Runs again on each resize while INITIAL_OPTIONS is set, so it restyles and places widgets
    // that makeChildren() has already made instead of adding new ones.
    if (_cleanedUp)
        return;
    trackView(QStringLiteral("tiers menu"));
    _optionsPageShown = true;
    _sectionsPageShown = false;

    _startButContainer->show();
    optionsVGroup->show();
    _butScroller->hide();
    if (platform::TabbedApplication *app = tabbedApplication())
        app->setTabBarVisible(false);
    if (busyIndicator)
        busyIndicator->hide();

    const HomeScreenOrientationValues &home = homeScreenOrientationValues;
    const OptionsMenuOrientationValues &values = optionsScreenOrientationValues;
    const double sy = values.scaleFactorY;
    const double W = values.theStage.fullScreenWidth;
    const double H = values.theStage.fullScreenHeight;
    const int fontSize = qMax(1, values.optionsFontSize());
    const int columnWidth = qMax(0, home.butContainerWidth());
    const bool boards = !Constants::BOARD_OPTIONS.isEmpty();
    const bool tiers1 = !Constants::TIER_OPTIONS1.isEmpty();
    const bool tiers2 = !Constants::TIER_OPTIONS2.isEmpty();
    // Choices in memory mean a change of options and not a first start. This decides the start
    // button's label and whether the bars are preselected.
    const bool stored = !Constants::CHOSEN_OPTIONS_ARRAY.isEmpty();

    // The column: the captions and bars of the page's layout, one under the other.
    QList<QWidget *> column;
    const QColor grey(0x8B, 0x8C, 0x8C);
    auto caption = [&](platform::TextField *field, const QString &text, QColor colour) {
        field->setFormat(textFormat(QStringLiteral("Helvetica"), fontSize, colour));
        field->setWordWrap(true);
        field->setMultiline(true);
        field->setFieldWidth(qMax(0, values.tierTextWidth()));
        field->setText(text);
    };
    caption(_boardCaption, QStringLiteral("Examination board"), QColor(0, 0, 0));
    // value() gives an empty string beyond the end of a list, so the captions can be written even
    // for an edition without tiers. Whether a caption is shown is decided by the column below.
    caption(_tier1Caption,
            Constants::TIER_OPTIONS1.value(0) + QStringLiteral(" or ") + Constants::TIER_OPTIONS1.value(1) +
                (Constants::HIGH_SCHOOL ? QStringLiteral(" level") : QStringLiteral(" paper")),
            grey);
    caption(_tier2Caption,
            Constants::TIER_OPTIONS2.value(0) + QStringLiteral(" or ") + Constants::TIER_OPTIONS2.value(1) +
                QStringLiteral(" paper"),
            grey);
    // The column differs between editions, so everything in the group is hidden here and the
    // placing loop shows just the pieces that belong to it.
    for (QWidget *w : optionsVGroup->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->hide();
    int barHeight = int(std::round(40 * sy)) * 3;
    if (boards) {
        column << _boardCaption << _boardOptionsBar;
        // Each board gets 36 scaled pixels, rounded before multiplying: at a factor of 1.5 with 4
        // boards that is 54 * 4 = 216. The placing loop uses barHeight for the board bar only; the
        // tier bars keep the fixed height set below.
        barHeight = int(std::round(36 * sy)) * int(Constants::BOARD_OPTIONS.size());
    }

    disconnect(_startButton, nullptr, this, nullptr);
    _startButton->makeMeGreen();
    if (!stored) {
        _helpBtn->hide();
        _settingsBtn->hide();
        _startButton->setText(QStringLiteral("Let's get started!"));
    } else {
        _settingsBtn->hide();
        _startButton->setText(QStringLiteral("Save new options"));
    }
    disableStartButton();
    _startButton->butWidth = columnWidth;

    bool artShown = false;
    int columnY = home.butScrollerY();
    // The page has three shapes: tier 1 alone, boards with both tiers, or, for any other mix, the
    // column built above, which is the boards alone or empty when there are none. Only the first
    // shape has the background art.
    if (!boards && tiers1) {
        _tier1Caption->setFormat(textFormat(QStringLiteral("Helvetica"), fontSize, QColor(0, 0, 0)));
        _tierOptionsBar->setEnabled(true);
        _tierOptionsBar->setFixedHeight(qMax(1, int(70 * sy)));
        artShown = true;
        _instructText->setHtmlText(values.instructText(values.optionsInstructFontSize()));
        if (stored) {
            tier1Option = Constants::TIER1_CHOICE;
            _tierOptionsBar->setSelectedIndex(
                int(Constants::TIER_OPTIONS1.indexOf(Constants::CHOSEN_OPTIONS_ARRAY.value(1))));
        }
        column = {_tier1Caption, _tierOptionsBar};
    } else if (boards && tiers1 && tiers2) {
        _tierOptionsBar->setFixedHeight(qMax(1, int(40 * sy)));
        _instructText->setHtmlText(values.instructText(values.optionsInstructFontSize()));
        column = {_boardCaption,   _boardOptionsBar, _tier1Caption,
                  _tierOptionsBar, _tier2Caption,    _tier2OptionsBar};
        columnY = values.optionsVGroupY();
        if (stored) {
            boardOption = Constants::BOARD_CHOICE;
            tier1Option = Constants::TIER1_CHOICE;
            tier2Option = Constants::TIER2_CHOICE;
            _boardOptionsBar->setSelectedIndex(
                int(Constants::BOARD_OPTIONS.indexOf(Constants::CHOSEN_OPTIONS_ARRAY.value(0))));
            _tierOptionsBar->setSelectedIndex(
                int(Constants::TIER_OPTIONS1.indexOf(Constants::CHOSEN_OPTIONS_ARRAY.value(1))));
            _tier2OptionsBar->setSelectedIndex(
                int(Constants::TIER_OPTIONS2.indexOf(Constants::CHOSEN_OPTIONS_ARRAY.value(2))));
            for (ButtonBar *bar : {_tierOptionsBar, _tier2OptionsBar}) {
                bar->setEnabled(true);
            }
            _tier1Caption->setFormat(textFormat(QStringLiteral("Helvetica"), fontSize, QColor(0, 0, 0)));
            _tier2Caption->setFormat(textFormat(QStringLiteral("Helvetica"), fontSize, QColor(0, 0, 0)));
        }
    } else {
        _tier2OptionsBar->hide();
    }

    // Place the column's pieces top to bottom.
    optionsVGroup->setGeometry(values.buttonsX(), columnY, columnWidth,
                               qMax(0, int(H - Constants::ACTION_BAR_HEIGHT - columnY)));
    // y carries the running height. A caption adds only its own height and so stands directly on
    // its bar; a bar adds the spacer as well. At a factor of 1, a caption of 20 and a bar of 70
    // put the next caption at 100.
    double y = 0;
    const double spacer = 10 * sy;
    for (QWidget *w : std::as_const(column)) {
        if (auto *field = qobject_cast<platform::TextField *>(w)) {
            field->setPosition(0, y);
            y += field->fieldHeight();
        } else if (auto *bar = qobject_cast<ButtonBar *>(w)) {
            QFont font(platform::installedFamily(QStringLiteral("Helvetica")));
            font.setPixelSize(fontSize);
            bar->setFont(font);
            const int h = bar == _boardOptionsBar ? barHeight : bar->height();
            bar->setGeometry(0, int(y), columnWidth, h);
            y += h + spacer;
        }
        w->show();
    }

    if (artShown)
        makeOptionsArt();
    if (_optionsBackground) {
        _optionsBackground->setVisible(artShown && values.optionsBackgroundVisibility());
        if (_optionsBackground->isVisible()) {
            _optionsBackground->setScale(values.optionsBackgroundScale());
            _optionsBackground->setPosition(0, 40 * sy);
        }
        _optionsPlane->setVisible(artShown);
        if (artShown) {
            _optionsPlane->setScale(values.optionsBackgroundScalePlane());
            _optionsPlane->setPosition(values.optionsBackgroundXPlane(), values.optionsBackgroundYPlane());
        }
    }

    // Text size and width must be set before positionBasedOnOrientation(). The container is placed
    // last because its y is worked out from the button's background height.
    _startButton->_textSize = fontSize;
    _startButton->positionBasedOnOrientation();
    _startButContainer->setPosition(values.startButX(),
                                    values.startButContainerY(_startButton->backGroundHeight()));
    _startButContainer->raise();

    if (_notepad->isVisible())
        _notepad->dimensions(home.paddyScale(), H - Constants::ACTION_BAR_HEIGHT - 10 * sy - _notepad->y(),
                             W / 2);
}

// The options page's art shows only where the page offers tiers alone; it is made when it first
// shows, under the page's other pieces, as it would stand had it been made with them.
void PellitonHomeView::makeOptionsArt()
{
    if (_optionsBackground)
        return;
    _optionsPlane = new assets::OptionsPageBottomPlane(this);
    _optionsPlane->setObjectName(QStringLiteral("OptionPageBackPagePlane"));
    _optionsPlane->hide();
    _optionsPlane->lower();
    _optionsBackground = new assets::OptionsPage(this);
    _optionsBackground->setObjectName(QStringLiteral("OptionPageBackPage"));
    _optionsBackground->hide();
    // lower() puts a widget beneath all its siblings, so the background, lowered after the plane,
    // ends up under it.
    _optionsBackground->lower();
}

void PellitonHomeView::buttonBarChangeHandler(const QString &barId, int index)
{
    // The start button opens at the last choice that is needed: tier 2 where the edition has one,
    // otherwise tier 1, or the board itself for THIS_EDITION_SERVICE. With earlier choices in
    // memory a change in any bar is enough, since the others are already filled.
    const bool thisEdition = Constants::SERVICE == THIS_EDITION_SERVICE;
    const bool stored = !Constants::CHOSEN_OPTIONS_ARRAY.isEmpty();
    const QColor black(0, 0, 0);
    auto blackCaption = [&](platform::TextField *field) {
        platform::TextFieldFormat f = field->format();
        f.color = black;
        field->setFormat(f);
    };
    if (barId == QLatin1String("boardOptionsBar")) {
        boardOption = Constants::BOARD_OPTIONS.value(index);
        _tierOptionsBar->setEnabled(true);
        blackCaption(_tier1Caption);
        if (thisEdition || stored)
            enableStartButton();
    } else if (barId == QLatin1String("tierOptionsBar")) {
        tier1Option = Constants::TIER_OPTIONS1.value(index);
        if (Constants::TIER_OPTIONS2.isEmpty()) {
            enableStartButton();
        } else {
            _tier2OptionsBar->setEnabled(true);
            blackCaption(_tier2Caption);
            if (stored)
                enableStartButton();
        }
    } else if (barId == QLatin1String("tier2OptionsBar")) {
        enableStartButton();
        tier2Option = Constants::TIER_OPTIONS2.value(index);
    }
}

void PellitonHomeView::enableStartButton()
{
    _startEnabled = true;
    _startButton->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    _startButton->setAlpha(1);
}

void PellitonHomeView::disableStartButton()
{
    // A disabled start button lets the mouse through to whatever lies beneath it, and
    // _startEnabled makes eventFilter() ignore it as well. Both have to change together with the
    // alpha that shows the state.
    _startEnabled = false;
    _startButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    _startButton->setAlpha(0.5);
}

void PellitonHomeView::startPressed()
{
    _startPressed = true;
    _startButton->makeMeGreenDown();
}

void PellitonHomeView::startUp()
{
    _startPressed = false;
    // The choices go into Constants before anything is loaded, because section requests, file
    // names and the instruction text are all built from there.
    Constants::BOARD_CHOICE = boardOption;
    Constants::TIER1_CHOICE = tier1Option;
    Constants::TIER2_CHOICE = tier2Option;
    Constants::CHOSEN_OPTIONS_ARRAY = {boardOption, tier1Option, tier2Option};
    Constants::RESETTING_OPTIONS = false;
    _startButton->makeMeGreen();
    if (platform::TabbedApplication *app = tabbedApplication()) {
        if (Constants::HIGH_SCHOOL) {
            app->setTabBarVisible(false);
            Constants::TAB_HEIGHT = 0;
        } else {
            app->setTabBarVisible(true);
            Constants::TAB_HEIGHT = app->tabBarHeight();
        }
    }
    if (busyIndicator) {
        busyIndicator->show();
        busyIndicator->raise();
    }
    // Needs the TAB_HEIGHT set just above, as the start button is moved up by that amount.
    placeOptionsPageWhileLoading();
    butContainer.clear();
    Constants::INITIAL_OPTIONS = false;
    // The stored sections belong to the previous choice. Emptying them makes initialLoadUp() find
    // nothing and ask the service for the sections of the new one.
    getDataPersistenceManager()->saveData({}, CATEGORIES_FILENAME);
    initialLoadUp();
    _helpBtn->show();
    _settingsBtn->show();
    // Three entries are written, with an empty string for a choice the edition does not offer, so
    // that position 0 stays the board and 1 and 2 the tiers when startTheFatController() reads
    // them back.
    getDataPersistenceManager()->saveData({Constants::CHOSEN_OPTIONS_ARRAY.value(0),
                                           Constants::CHOSEN_OPTIONS_ARRAY.value(1),
                                           Constants::CHOSEN_OPTIONS_ARRAY.value(2)},
                                          OPTIONS_UPDATE_FILENAME);
}

void PellitonHomeView::placeOptionsPageWhileLoading()
{
    // The options page stays up until the sections arrive, now with the tab bar at the bottom:
    // the start button moves above the bar, so that a failed load can be started again, and the
    // busy bar waits just above the button instead of over the board buttons.
    if (!_optionsPageShown || !_startButContainer || !_startButton)
        return;
    const OptionsMenuOrientationValues &values = optionsScreenOrientationValues;
    const double buttonHeight = _startButton->backGroundHeight();
    _startButContainer->setPosition(values.startButX(),
                                    values.startButContainerY(buttonHeight) - Constants::TAB_HEIGHT);
    if (busyIndicator) {
        // The busy bar is centred on the button: for a button at x 20 that is 200 wide the centre
        // is 120, and a bar 80 wide is moved to x 80.
        const double centreX = values.startButX() + _startButton->width() / 2.0;
        busyIndicator->move(int(centreX - busyIndicator->width() / 2.0),
                            int(_startButContainer->y() - busyIndicator->height() - 8 * Constants::SCALE_Y));
    }
}

bool PellitonHomeView::eventFilter(QObject *watched, QEvent *event)
{
    // tabAt() gives -1 beside the tabs, so only a hit on the first tab is swallowed. Key events
    // are not looked at here and reach the tab bar as usual.
    if (_firstTabInert &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        if (auto *bar = qobject_cast<QTabBar *>(watched);
            bar && bar->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint()) == 0)
            return true;
    }
    if (watched == _startButton && _startEnabled && !_cleanedUp) {
        // The press is remembered and still passed on to the button. Only a release that follows
        // such a press counts, and only inside the button's rectangle; sliding off before letting
        // go drops the press.
        if (event->type() == QEvent::MouseButtonPress) {
            startPressed();
        } else if (event->type() == QEvent::MouseButtonRelease && _startPressed) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (_startButton->rect().contains(mouse->position().toPoint()))
                startUp();
            else
                _startPressed = false;
            return true;
        }
    }
    return platform::View::eventFilter(watched, event);
}

// --- sections page ---

void PellitonHomeView::listenForSections()
{
    // The flag prevents a second listener, with which one POPULATE_SECTIONS event would build the
    // page twice. actuallyClearUp() removes the listener and resets the flag.
    if (!_httpService || _listeningForSections)
        return;
    _listeningForSections = true;
    _httpService->addEventListener(HTTPService::POPULATE_SECTIONS, this,
                                   [this](const platform::Event &) { populateSections(true); });
}

QVariantList PellitonHomeView::storedSections() const
{
    // A list stored before its rows were checked may hold junk: only section records count, and a
    // list of none counts as empty, so that it is fetched again.
    return cachedSectionRows(getDataPersistenceManager()->readData(CATEGORIES_FILENAME));
}

void PellitonHomeView::initialLoadUp()
{
    listenForSections();
    Constants::ZZISH = Constants::ZZISH_OVERRIDE;
    const QVariantList stored = storedSections();
    if (stored.isEmpty() || Constants::KILL_CACHE) {
        _fatController->setSectionsDownloaded(false);
        _httpService->actuallyMakeSectionsCall();
    } else {
        _fatController->setSectionsData(stored);
        _fatController->setSectionsDownloaded(true);
        butContainer.clear();
        populateSections();
    }
}

void PellitonHomeView::poppedLoadUp()
{
    if (Constants::HIGH_SCHOOL) {
        if (platform::TabbedApplication *app = tabbedApplication())
            app->setTabBarVisible(false);
        Constants::TAB_HEIGHT = 0;
    }
    _boardOptionsBar->setVisible(Constants::INITIAL_OPTIONS && !Constants::BOARD_OPTIONS.isEmpty());
    _tierOptionsBar->setVisible(Constants::INITIAL_OPTIONS && !Constants::TIER_OPTIONS1.isEmpty());
    _fatController->setHistoricQuestionNumber(0);
    _fatController->setQuestionAlreadyStarted(false);
    if (!Constants::INITIAL_OPTIONS)
        listenForSections();
    Constants::ZZISH = Constants::ZZISH_OVERRIDE;
    const QVariantList stored = storedSections();
    if (!stored.isEmpty() && !checkIfOutOfDate(*getDataPersistenceManager(), CATEGORIES_UPDATE_FILENAME)) {
        _fatController->setSectionsData(stored);
        _fatController->setSectionsDownloaded(true);
        if (_viewCreationComplete)
            handleResize();
        if (!Constants::INITIAL_OPTIONS)
            populateSections();
    } else {
        _httpService->actuallyMakeSectionsCall();
    }
}

void PellitonHomeView::populateSections(bool fromGatewayEvent)
{
    if (_cleanedUp || !_fatController)
        return;
    trackView(QStringLiteral("sections menu"));
    if (fromGatewayEvent)
        _fatController->setSectionsDownloaded(true);
    // Two things are needed, a stage size and the rows, and they can come in either order. The
    // call that comes too early stops here; the later of the two events calls again.
    if (!_viewCreationComplete || !_fatController->sectionsDownloaded())
        return;
    // However many sections there are, the old buttons go and the new ones are laid out once.
    platform::LayoutBatch batch;

    _fatController->setQuestionNumber(0);
    _fatController->setScore(0);
    for (const QPointer<PLButton> &b : std::as_const(butContainer))
        if (b)
            b->clearUp();
    butContainer.clear();
    _buttonTexts.clear();

    QVariantList rows = _fatController->sectionsData();
    if (Constants::SERVICE == THIS_EDITION_SERVICE) {
        std::reverse(rows.begin(), rows.end());
        _fatController->setSectionsData(rows);
    }

    if (busyIndicator) {
        // Deleted and not just hidden, so code that runs after this must test the pointer. Only
        // makeChildren() makes a new one.
        delete busyIndicator;
        busyIndicator = nullptr;
    }
    checkLastDatabaseUpdate();

    // The earlier build's group goes with its buttons.
    delete _butScroller->takeWidget();
    // The group has no parent until setWidget() below gives it to the scroll area, which then owns
    // it and, through it, the section buttons.
    _butGroup = new QWidget;
    _butGroup->setObjectName(QStringLiteral("butGroup"));
    _buttonContainer = new platform::Sprite(_butGroup);
    _buttonContainer->setObjectName(QStringLiteral("butContainer"));

    const double sx = homeScreenOrientationValues.scaleFactorX;
    const double sy = Constants::SCALE_Y;
    int count = 0;

    // Rows are read from the end, so [A, B, C] shows as C, B, A. For THIS_EDITION_SERVICE the
    // reversal above turns that into A, B, C. `count` rises only for buttons that are made, so
    // skipped rows leave no gaps and do not use up MAX_ROWS.
    for (qsizetype i = rows.size() - 1; i >= 0 && count < ServerText::MAX_ROWS; --i) {
        // Rows that are not records, or have no key, make no button.
        const QString key = rows.at(i).toMap().value(QStringLiteral("SECTION")).toString();
        if (key.isEmpty())
            continue;
        auto *button = new PLButton(sx, 100, true, 12, _buttonContainer);
        button->setId(QString::number(count++));
        button->setText(ServerText::name(displayNameOf(key)).toHtmlEscaped());
        // The object name carries the raw key, which categoryPressed() reads back for its request
        // and its file names. The visible text cannot serve for that: its prefix is cut off and it
        // is changed while a download runs.
        button->setObjectName(key);
        QPointer<PLButton> guarded(button);
        button->addEventListener(PLButton::CLICKED, this, [this, guarded](const platform::Event &) {
            if (guarded)
                categoryPressed(guarded);
        });
        butContainer << button;
        // Kept at the same index as the button and without HTML escaping, so that
        // categoryPressed() can hand the controller a plain name.
        _buttonTexts << ServerText::name(displayNameOf(key));
    }
    // Each button takes 52 scaled pixels: 3 buttons at a factor of 1.25 need 195. The lower bound
    // of 1 covers an empty list.
    _butGroup->setFixedSize(qMax(1, int(homeScreenOrientationValues.theStage.fullScreenWidth)),
                            qMax(1, int(std::ceil(52 * sy * double(count)))));
    _butScroller->setWidget(_butGroup);
    // Has to follow setWidget(), which turns automatic background filling on for the widget it is
    // given; the group would otherwise cover what is drawn behind it.
    _butGroup->setAutoFillBackground(false);

    _instructText->show();
    if (_optionsBackground) {
        _optionsBackground->hide();
        _optionsPlane->hide();
    }
    _optionsPageShown = false;
    _sectionsPageShown = true;

    layOutSectionsPage();
    recordLastUse();
}

void PellitonHomeView::onOrientationChange()
{
    layOutSectionsPage();
}

QString PellitonHomeView::optionsText() const
{
    // Each choice is preceded by a space so that the text can follow the application's name
    // directly: "B1", "Higher" and an empty entry give " B1 Higher". Without any choice a single
    // space is returned.
    QString text;
    for (const QString &choice : std::as_const(Constants::CHOSEN_OPTIONS_ARRAY))
        if (!choice.isEmpty())
            text += QLatin1Char(' ') + choice;
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void PellitonHomeView::layOutSectionsPage()
{
    // Called for a change of orientation and again after the buttons are built, so it must also
    // work while there are none. Before an orientation is known there is nothing to place.
    if (_cleanedUp || Constants::ORIENTATION == Constants::NOT_SET)
        return;
    const HomeScreenOrientationValues &v = homeScreenOrientationValues;
    const double sx = v.scaleFactorX;
    const double sy = v.scaleFactorY;
    const double sa = v.scaleFactorAverage;
    const double W = v.theStage.fullScreenWidth;
    const double H = v.theStage.fullScreenHeight;
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;

    _startButContainer->hide();
    _instructText->setText(QString());
    _welcomeText->setText(QString());

    if (landscape) {
        // The notepad is placed before the instruction text, whose width is worked out further
        // down from the position of the notepad's right corner piece.
        _notepad->show();
        _notepad->setPosition(10 * sa, v.butScrollerY() + 10 * sa);
        _notepad->dimensions(
            v.paddyScale(),
            H - Constants::ACTION_BAR_HEIGHT - Constants::TAB_HEIGHT - 10 * sy - _notepad->y(), W / 2);
    } else {
        _notepad->hide();
    }

    const int n = v.instructTextFontSize();
    platform::TextFieldFormat instructFormat = textFormat(v.instructTextFont(), n);
    _instructText->setFormat(instructFormat);
    _instructText->setWordWrap(true);
    _instructText->setMultiline(true);
    const double cornerWidth = assets::notepadRight::VIEW_WIDTH;
    const double cornerX = _notepad->noteRighttop ? _notepad->noteRighttop->x() : 0;
    _instructText->setFieldWidth(qMax(0, v.instructTextWidth(HomeScreenOrientationValues::toWhole(
                                             v.paddyScale() * cornerWidth + cornerX - 10 * sx))));
    _instructText->setPosition(v.instructTextX(), v.instructTextY());

    iconGroup->setScale(v.iconGroupScale());
    iconGroup->setPosition(W - assets::icon_categories::VIEW_WIDTH * v.iconGroupScale() - 5 * sx, 5 * sy);
    // The logo's scaled height is recorded before the welcome text's y and the header line are
    // asked of the same object below.
    homeScreenOrientationValues.welcomeTextHeight = assets::icon_categories::VIEW_HEIGHT * v.iconGroupScale();

    _welcomeText->setFormat(
        textFormat(QStringLiteral("myFontFamily"), std::trunc(v.welcomeTextFontSize() * sx)));
    _welcomeText->setWordWrap(v.welcomeTextMultiLine());
    _welcomeText->setMultiline(v.welcomeTextMultiLine());
    _welcomeText->setFieldWidth(v.welcomeTextWidth());
    _welcomeText->setPosition(5 * sx, homeScreenOrientationValues.welcomeTextY());

    _headerLine = v.theLineHeight();

    QString title = QStringLiteral("WELCOME TO YOUR GCSE PELLITON!");
    QString sentence;
    if (Constants::SERVICE == THIS_EDITION_SERVICE) {
        sentence = QStringLiteral("Please select which examination board you are studying for ") +
                   Constants::APP_NAME + optionsText() + QStringLiteral(":");
    } else if (Constants::HIGH_SCHOOL) {
        title = EditionSettings::string(QStringLiteral("highSchoolTitle"));
        sentence = QStringLiteral("Please select a section of the ") + Constants::APP_NAME + optionsText() +
                   QStringLiteral(" syllabus that you would like to study:");
    } else {
        sentence = QStringLiteral("Please select a section of the ") + Constants::APP_NAME + optionsText() +
                   QStringLiteral(" syllabus that you would like to revise:");
    }
    _welcomeText->setText(title);
    // The title's face is a stand-in for the original's narrower one: where the title would run
    // under the logo (landscape) or below the header band (portrait), it is set smaller.
    const double roomWidth = iconGroup->x() - 10 * sx;
    const double roomHeight = landscape ? _headerLine : _headerLine - 2 * sy;
    // It is the first size, one point smaller at a time, that fits. The size to try first comes
    // from the full size's measure: one line's width grows with the size, wrapped lines' height
    // about with its square.
    platform::TextFieldFormat titleFormat = _welcomeText->format();
    const int fullSize = int(titleFormat.size);
    const double measured = landscape ? _welcomeText->textWidth() : _welcomeText->fieldHeight();
    const double room = landscape ? roomWidth : roomHeight;
    // In landscape the title is one line: size 30, measured 400 wide with room for 300, gives a
    // first guess of 22.5. In portrait it wraps: measured 100 high with room for 64 gives 30 * 0.8
    // = 24. The guess only shortens the search; the measuring function decides what fits.
    const double guess = fullSize * (landscape ? room / measured : std::sqrt(room / measured));
    titleFormat.size = platform::fittingSize(fullSize, 6, guess, [&](int size) {
        // Measuring works on the field itself, so the format is changed only for a size that it
        // does not already have, which saves laying the text out again.
        if (size != _welcomeText->format().size) {
            platform::TextFieldFormat trial = _welcomeText->format();
            trial.size = size;
            _welcomeText->setFormat(trial);
        }
        return (landscape ? _welcomeText->textWidth() : _welcomeText->fieldHeight()) <= room;
    });
    // The last size tried need not be the one chosen, so the field is set once more when the two
    // differ.
    if (titleFormat.size != _welcomeText->format().size)
        _welcomeText->setFormat(titleFormat);

    // The sentence contains the application's name and the chosen options, so it is escaped before
    // it goes into the markup; an ampersand in a name would otherwise be read as HTML.
    _instructText->setHtmlText(QStringLiteral("<font face='marker' size='") + QString::number(n) +
                               QStringLiteral("'><b>") + sentence.toHtmlEscaped() +
                               QStringLiteral("</b> </font>"));
    // The text's real height is known only after the text has been set, and is stored before the
    // scroller's position and height are asked for below.
    homeScreenOrientationValues.instructTextHeight = _instructText->fieldHeight();

    optionsVGroup->hide();

    const int buttons = int(butContainer.size());
    if (buttons > 0 && _butGroup) {
        const int width = qMax(0, v.butContainerWidth());
        const int textSize = int(v.buttonsTextFontSize());
        for (int j = 0; j < buttons; ++j) {
            PLButton *b = butContainer.at(j);
            if (!b)
                continue;
            // The step of 52 scaled pixels must equal the one used for the group's height, or the
            // last button would be cut off or followed by a gap.
            b->setPosition(v.butContainerX(), 52 * Constants::SCALE_Y * j);
            b->butWidth = width;
            b->_textSize = textSize;
            b->positionBasedOnOrientation();
        }
        homeScreenOrientationValues.instructTextHeight = _instructText->fieldHeight();
        _butGroup->setFixedSize(int(W), qMax(1, int(std::ceil(52 * Constants::SCALE_Y * buttons))));
        _butScroller->setGeometry(0, v.butScrollerY(), int(W), qMax(0, v.butScollerHeight()));
        _butScroller->verticalScrollBar()->setValue(0);
        _butScroller->show();

        const PLButton *last = butContainer.last();
        const int used = last ? int(last->y() + last->backGroundHeight()) : 0;
        // A list that does not fill the scroller is moved down by half the spare room: with a
        // height of 600 and 400 used it starts 100 lower.
        if (used < _butScroller->height())
            _butScroller->move(0, _butScroller->y() + (_butScroller->height() - used) / 2);
    }

    if (_optionsPlane && _optionsPlane->isVisible()) {
        _optionsPlane->setScale(optionsScreenOrientationValues.optionsBackgroundScalePlane());
        _optionsPlane->setPosition(optionsScreenOrientationValues.optionsBackgroundXPlane(),
                                   optionsScreenOrientationValues.optionsBackgroundYPlane());
    }
    iconGroup->raise();
    update();
}

void PellitonHomeView::checkLastDatabaseUpdate()
{
    if (_httpService)
        _httpService->makeLastUpdateCall();
}

void PellitonHomeView::recordLastUse()
{
    static const QString LAST_USED_DATE = QStringLiteral("LAST_USED_DATE");
    DataPersistence *storage = getDataPersistenceManager();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime due = firstDate(storage->readData(LAST_USED_DATE));
    // The file holds the time when the next report is due, not the last use. A report on Monday at
    // 10:00 stores Tuesday at 10:00 (86400000 ms are 24 hours), and home screens shown before then
    // report nothing. On a first run the date is invalid, which counts as due.
    if (due.isValid() && now < due)
        return;
    storage->saveData({now.addMSecs(86400000)}, LAST_USED_DATE);
    if (newProfile && !newProfile->email().isEmpty() && _httpService)
        _httpService->updateLastUseDate(newProfile->email());
}

// --- section press ---

PellitonHomeView::QuestionRequest PellitonHomeView::requestFromChoices(const QString &sectionKey) const
{
    QuestionRequest r;
    // Takes a copy of the choices as they stand now, so that a reply filed later under this
    // request is not affected by a change of options in between. The number is left alone; only
    // categoryPressed() sets it.
    r.sectionKey = sectionKey;
    r.board = Constants::BOARD_CHOICE;
    r.tier1 = Constants::TIER1_CHOICE;
    r.tier2 = Constants::TIER2_CHOICE;
    return r;
}

void PellitonHomeView::installQuestionsResponder()
{
    if (!_httpService)
        return;
    // This general responder reads the section title and the choices when the reply arrives.
    // categoryPressed() replaces it for one call with a responder that carries its own request.
    _httpService->setQuestionsResponder(_httpService->makeResponder(this, [this](const QVariant &reply) {
        if (_fatController)
            getQuestionsMinResult_resultHandler(reply, requestFromChoices(_fatController->sectionTitle()));
    }));
}

void PellitonHomeView::categoryPressed(PLButton *button)
{
    if (_cleanedUp || !_fatController || !button)
        return;
    const QString key = button->objectName();
    if (analyticsTrackerOn()) {
        auto *tracker = platform::Analytics::tracker();
        tracker->setCustomDimension(QStringLiteral("&cd1"), Constants::BOARD_CHOICE);
        tracker->setCustomDimension(QStringLiteral("&cd4"), Constants::TIER1_CHOICE);
        tracker->setCustomDimension(QStringLiteral("&cd5"), Constants::TIER2_CHOICE);
        tracker->trackEvent(QStringLiteral("homeUIButtonPressed"), QStringLiteral("section"), key);
    }
    if (auto *backEnd = platform::Analytics::backEnd())
        backEnd->sendEvent(
            QStringLiteral("TopicStarted"),
            {{QStringLiteral("GameIdentifier"), Constants::APP_NAME}, {QStringLiteral("TopicName"), key}});

    _fatController->setSectionTitle(key);
    // The button's own text, not the downloading label a pending press left on it.
    const qsizetype index = butContainer.indexOf(button);
    _fatController->setSectionDisplayName(index >= 0 ? _buttonTexts.value(index) : button->getText());

    DataPersistence *storage = getDataPersistenceManager();
    const QString suffix = cacheSuffix(key);
    // Rows that cannot be shown are dropped as a reply's are; a cache of nothing else is fetched again.
    QVariantList cached = cachedQuestionRows(storage->readData(CATEGORY_FILENAME_PREFIX + suffix));
    if (Constants::KILL_CACHE || cached.isEmpty() ||
        checkIfOutOfDate(*storage, CATEGORY_UPDATE_FILENAME_PREFIX + suffix)) {
        button->setText(DOWNLOADING_LABEL);
        button->positionBasedOnOrientation();
        // This call's reply answers this request: its key and choices name the files it fills.
        QuestionRequest request = requestFromChoices(key);
        request.number = ++latestQuestionRequest();
        QPointer<PellitonHomeView> self(this);
        QPointer<PellitonFatController> controller(_fatController);
        // No context: the reply is stored even when this view has gone by the time it arrives.
        _httpService->setQuestionsResponder(
            _httpService->makeResponder(nullptr, [self, controller, request](const QVariant &reply) {
                if (self)
                    self->getQuestionsMinResult_resultHandler(reply, request);
                else if (controller)
                    PellitonHomeView::storeQuestions(*controller->dataPersistence(), reply, request);
            }));
        _httpService->makeQuestionsCall(key);
        installQuestionsResponder();
        return;
    }
    // Downloads still pending are answered by this press: their replies open nothing.
    ++latestQuestionRequest();
    _fatController->setQuestionData(randomisePositonings(cached));
    goMCQs();
}

void PellitonHomeView::keepMarkupRecords(QVariantList &rows)
{
    static const char *fields[] = {"QUESTION",    "EXPLANATION", "ANSWER",
                                   "WRONG_ANS_3", "WRONG_ANS_1", "WRONG_ANS_2"};
    // Goes from the end to the start, so that removing a row does not shift the rows still to be
    // looked at. A row stays if at least one of the six fields begins with "<".
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QVariantMap row = rows.at(i).toMap();
        bool markup = false;
        for (const char *field : fields)
            markup = markup || row.value(QLatin1String(field)).toString().startsWith(QLatin1Char('<'));
        if (!markup)
            rows.removeAt(i);
    }
}

QVariantList PellitonHomeView::storeQuestions(const DataPersistence &storage, const QVariant &reply,
                                              const QuestionRequest &request)
{
    // A reply that is not a list is filed as an empty list. categoryPressed() takes an empty list
    // as nothing stored, so the next press downloads again.
    QVariantList rows;
    if (reply.typeId() == QMetaType::QVariantList)
        rows = reply.toList();
    if (Constants::TEST_MATH)
        keepMarkupRecords(rows);
    randomisePositonings(rows);
    const QString suffix = request.sectionKey + request.board + request.tier1 + request.tier2;
    // Written next to the rows under the same suffix; checkIfOutOfDate() later compares this date
    // with the stored update date.
    storage.saveData({QDateTime::currentDateTime()}, CATEGORY_UPDATE_FILENAME_PREFIX + suffix);
    storage.saveData(rows, CATEGORY_FILENAME_PREFIX + suffix);
    return rows;
}

void PellitonHomeView::getQuestionsMinResult_resultHandler(const QVariant &reply,
                                                           const QuestionRequest &request)
{
    if (!_fatController)
        return;
    // Filing comes before the tests below, so even a reply that opens nothing saves the next press
    // a download.
    const QVariantList rows = storeQuestions(*getDataPersistenceManager(), reply, request);
    // Only the reply to the latest press opens a quiz, and only while this home screen is shown.
    // A reply that opens nothing leaves the controller's questions alone: they may be the ones of a
    // quiz in progress.
    const bool latest = request.number == 0 || request.number == latestQuestionRequest();
    // If section A is pressed and then section B, they have the numbers 1 and 2. A's reply finds 2
    // as the latest and stops here, while B's goes on.
    if (!latest || rows.isEmpty() || !isCurrentHome())
        return;
    // The press is answered: a repeated reply to it opens nothing more.
    if (request.number != 0)
        ++latestQuestionRequest();
    _fatController->setQuestionData(rows);
    goMCQs();
}

void PellitonHomeView::goMCQs()
{
    _fatController->setQuestionNumber(0);
    // A quiz started here is a fresh one: whatever a retry left in the flag, its result is
    // recorded.
    _fatController->setSaveResultToGraph(true);
    platform::TabbedApplication *app = tabbedApplication();
    platform::ViewNavigator *nav = app ? app->activeNavigator() : navigator();
    if (nav)
        nav->pushView<MCQs>(_fatController);
}

// --- clean-up ---

void PellitonHomeView::clearUp()
{
    // Runs at the end of each transition of this navigator. The widgets are kept until then so
    // that the old page stays visible while it slides away, and a transition that ends with this
    // home still current changes nothing.
    if (!_cleanedUp && _fatController && _fatController->theCurrentView() != _identity)
        actuallyClearUp();
}

void PellitonHomeView::tabbedViewChanging(int index)
{
    // Leaving for another tab clears the home up at once. On the way back it is built again only
    // if it is on top of its navigator; beneath another view it stays cleared.
    if (index != _tabIndex) {
        actuallyClearUp();
        return;
    }
    // Back on the home tab after a switch: the home starts again as a new home view.
    if (_cleanedUp && navigator() && navigator()->activeView() == this)
        restartAsNewView();
}

void PellitonHomeView::actuallyClearUp()
{
    if (_cleanedUp)
        return;
    // Set before anything is taken down, so that a callback set off by the steps below stops at
    // its guard and does not touch widgets that are going away.
    _cleanedUp = true;
    enableFirstTab();
    checkLastDatabaseUpdate();
    if (_httpService) {
        _httpService->removeEventListener(HTTPService::POPULATE_SECTIONS, this);
        _listeningForSections = false;
    }
    if (oneTimeOperations)
        oneTimeOperations->removeEventListener(OneTimeOperations::GO_TO_LOGIN_PAGE, this);
    // The login request goes with the home that asked for it, unless a newer home has asked since:
    // on the desktop the dialog does not hold the screens behind it, and would stay over them.
    if (_loginRequest != 0 && _loginRequest == loginRequestGeneration())
        platform::Dialogs::instance()->dismiss(LOGIN_REQUEST_DIALOG);
    _loginRequest = 0;
    disconnect(_stageResize);
    disconnect(_addedToStage);
    disconnect(_transitionEnd);
    for (qsizetype i = butContainer.size() - 1; i >= 0; --i)
        if (butContainer.at(i))
            butContainer.at(i)->clearUp();
    butContainer.clear();
    _buttonTexts.clear();
    if (_startButton) {
        _startButton->removeEventFilter(this);
        _startButton->clearUp();
    }
    for (QWidget *w : navigationContent() + actionContent())
        delete w;
    // The lists still hold the deleted holders, and the two button pointers below pointed at
    // children of those holders, so all of them are emptied straight away.
    setNavigationContent({});
    setActionContent({});
    _helpBtn = nullptr;
    _settingsBtn = nullptr;
    // Every child goes: the view shows nothing once another view is current.
    for (QObject *child : children())
        if (child->isWidgetType())
            delete child;
    busyIndicator = nullptr;
    iconGroup = nullptr;
    logo = nullptr;
    _logoText = nullptr;
    _welcomeText = nullptr;
    _instructText = nullptr;
    _notepad = nullptr;
    _butScroller = nullptr;
    _butGroup = nullptr;
    _buttonContainer = nullptr;
    _startButContainer = nullptr;
    _startButton = nullptr;
    optionsVGroup = nullptr;
    _boardCaption = _tier1Caption = _tier2Caption = nullptr;
    _boardOptionsBar = _tierOptionsBar = _tier2OptionsBar = nullptr;
    // makeOptionsArt() makes the art only while _optionsBackground is null, so a restart depends
    // on this reset.
    _optionsBackground = _optionsPlane = nullptr;
    _optionsPageShown = _sectionsPageShown = false;
    update();
}

void PellitonHomeView::restartAsNewView()
{
    // The new number makes this count as a different home view: whatever still carries the old
    // identity no longer matches it.
    _identity = QStringLiteral("PellitonHomeView#%1").arg(++viewGeneration());
    disconnect(_tabChange);
    _viewCreationComplete = false;
    // The new children have not been laid out yet, so the remembered orientation and the
    // first-resize flag are put back. With the flag cleared, handleResize() makes the logo's text
    // again.
    theOrientation = QStringLiteral("notSet");
    _firstResizeDone = false;
    _ratingSetUp = false;
    boardOption.clear();
    tier1Option.clear();
    tier2Option.clear();
    _startEnabled = false;
    // The restart is a fresh creation: the controller comes from the view's data.
    startTheFatController();
}

void PellitonHomeView::paintEvent(QPaintEvent *)
{
    // Before the first layout there is no header line, and after the clean-up there is nothing to
    // head, so nothing is painted in either case.
    if (_cleanedUp || _headerLine <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), _headerLine), Qt::white);
    painter.fillRect(QRectF(0, _headerLine, width(), 3 * homeScreenOrientationValues.scaleFactorY),
                     QColor::fromRgb(HEADER_BROWN));
    // Drawn last so that the thin dark line lies on top of the edge where the white band meets the
    // brown one.
    painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
    painter.drawLine(QPointF(0, _headerLine), QPointF(width(), _headerLine));
}

bool PellitonHomeView::optionsPageShown() const
{
    return _optionsPageShown;
}

bool PellitonHomeView::sectionsPageShown() const
{
    return _sectionsPageShown;
}

QList<PLButton *> PellitonHomeView::sectionButtons() const
{
    QList<PLButton *> out;
    // Buttons that have been deleted are left out, so the result can be shorter than butContainer
    // and its positions need not match the entries of _buttonTexts.
    for (const QPointer<PLButton> &b : butContainer)
        if (b)
            out << b.data();
    return out;
}
