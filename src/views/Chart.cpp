#include "views/Chart.h"

#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/HomeScreenOrientationValues.h"
#include "model/SectionHistory.h"
#include "platform/display/Snapshot.h"
#include "platform/display/TextField.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/Sharing.h"
#include "platform/text/QtTextMetrics.h"
#include "views/ChartModule.h"
#include "views/MCQBaseView.h"
#include "views/QuizPictureButton.h"
#include "views/Results.h"
#include "views/ScreenSupport.h"

#include <QToolButton>

#include <cmath>

namespace {

// Distance between value labels, and the unit to which buildChart rounds the ends of the axis.
constexpr double valueStep = 20;

// Fifteen significant digits hide binary rounding: 3.0 becomes "3", and 0.1 + 0.2 becomes "0.3".
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

Chart::Chart(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("Chart"));
    views::fillBackground(this, Qt::white);
}

Chart::~Chart() = default;

QObject *Chart::createReturnObject()
{
    return _fatController;
}

QString Chart::identity() const
{
    return views::identityOf(this);
}

// Only the value is used, so 40 becomes "40%".
QString Chart::setTitles(double value, double, QAbstractAxis *)
{
    return numberText(value) + QStringLiteral("%");
}

// Adds the choices in three cases only: board with both tiers, board alone, or first tier alone.
// With board AQA and no tiers, "Algebra" becomes "Algebra (AQA)". Other mixtures, such as a board
// with one tier, return the plain name.
QString Chart::titleFor(const QString &displayName)
{
    const QString &b = Constants::BOARD_CHOICE;
    const QString &t1 = Constants::TIER1_CHOICE;
    const QString &t2 = Constants::TIER2_CHOICE;
    if (!b.isEmpty() && !t1.isEmpty() && !t2.isEmpty())
        return displayName + QStringLiteral(" (") + b + QStringLiteral(", ") + t1 + QStringLiteral(", ") +
               t2 + QStringLiteral(")");
    if (!b.isEmpty() && t1.isEmpty() && t2.isEmpty())
        return displayName + QStringLiteral(" (") + b + QStringLiteral(")");
    if (b.isEmpty() && !t1.isEmpty() && t2.isEmpty())
        return displayName + QStringLiteral(" (") + t1 + QStringLiteral(")");
    return displayName;
}

void Chart::creationComplete()
{
    // The cast gives null when the data is not a controller. Nothing is built then, and the widget
    // pointers stay null.
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

void Chart::setUp()
{
    MCQBaseView::hideTabBarOf(this);
    connect(platform::Stage::instance(), &platform::Stage::resized, this, &Chart::handleResize);
    _titleField = new platform::TextField(this);
    _titleField->setObjectName(QStringLiteral("chartTitle"));
    _titleField->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (navigator())
        connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this] {
            if (_fatController && _fatController->theCurrentView() != identity())
                clearUp();
        });

    if (MCQBaseView::trackerActive()) {
        platform::Analytics::tracker()->setCustomDimension(QStringLiteral("&cd2"),
                                                           _fatController->sectionTitle());
        platform::Analytics::tracker()->trackView(QStringLiteral("graph"));
    }
    _fatController->setTheCurrentView(identity());

    QToolButton *back =
        MCQBaseView::makeBarButton(QStringLiteral("backButton"), tr("Back"), QStringLiteral("back"), this);
    connect(back, &QToolButton::clicked, this, &Chart::backClicked);
    setNavigationContent({back});
    QToolButton *home =
        MCQBaseView::makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(home, &QToolButton::clicked, this, &Chart::homeClicked);
    setActionContent({home});

    const QVariantList stored =
        _fatController->dataPersistence()->readData(Results::historyKey(_fatController->sectionTitle()));
    sa = Constants::SCALE_Average;
    _textSize = int(14 * sa);
    _title = titleFor(_fatController->sectionDisplayName());
    buildChart(attemptsOf(stored));

    platform::TextFieldFormat format;
    format.font = QStringLiteral("Helvetica");
    format.size = 18 * sa;
    format.align = Qt::AlignHCenter;
    _titleField->setFormat(format);
    _titleField->setMultiline(true);
    _titleField->setWordWrap(true);

    _shareButton =
        new QuizPictureButton(QStringLiteral("shareUp"), QStringLiteral("shareDown"), tr("Share"), this);
    _shareButton->setObjectName(QStringLiteral("shareButton"));
    connect(_shareButton, &QAbstractButton::clicked, this, &Chart::shareClicked);
    if (_chartView)
        _chartView->show();
    _shareButton->show();

    handleResize();
}

void Chart::buildChart(const QVariantList &attempts)
{
    ChartDrawing drawing;
    drawing.markerSize = 9 * sa;
    drawing.line = QPen(QColor(0x2f, 0x5d, 0x8a));
    drawing.line.setWidthF(2.5 * sa);

    double low = 0;
    double high = 100;
    for (const QVariant &item : attempts) {
        const QVariantMap record = item.toMap();
        const QVariant attempt = record.value(QStringLiteral("Attempt"));
        const QVariant score = record.value(QStringLiteral("Score"));
        // Category names must differ; a repeated attempt number keeps its point under the same
        // label, told apart by invisible marks.
        QString label = numberText(attempt.toDouble());
        while (drawing.categories.contains(label))
            label += QChar(0x200B);
        drawing.categories.append(label);
        drawing.points.append(QPointF(drawing.points.size(), score.toDouble()));
        low = std::min(low, std::floor(score.toDouble() / valueStep) * valueStep);
        high = std::max(high, std::ceil(score.toDouble() / valueStep) * valueStep);
    }

    // A little room beyond the first and last labels keeps dots on 0 and 100 whole.
    const double room = valueStep / 4;
    drawing.valueLow = low - room;
    drawing.valueHigh = high + room;
    double previous = low;
    for (double v = low; v <= high; v += valueStep) {
        drawing.valueLabels.append({setTitles(v, previous), v});
        previous = v;
    }

    drawing.labelFont = QFont(platform::installedFamily(QStringLiteral("Helvetica")));
    drawing.labelFont.setPixelSize(std::max(1, _textSize));
    drawing.accessibleName = tr("Progress chart of %1").arg(_title);

    // Without its module the screen shows the title alone.
    QString why;
    _module = ChartModule::instance(&why);
    if (!_module) {
        qWarning("the chart cannot be drawn: %s", qPrintable(why));
        return;
    }
    _chartView = _module->makeView(drawing, this);
}

// --- layout ---

void Chart::handleResize()
{
    if (_cleanedUp)
        return;
    // Lays out again only when followStage reports that it is needed.
    if (views::followStage(nullptr, sa, theOrientation))
        onOrientationChange();
}

// The order matters: width and text are set first, because the title's height depends on its
// wrapping and the chart takes what is left. With a stage of 400 by 800, scale 1, a bar of 50 and
// a title 30 high, the chart is 710 high and starts at 40, which is 10 below the title.
void Chart::onOrientationChange()
{
    const QSize stage = platform::Stage::instance()->size();
    const double W = stage.width();
    const double H = stage.height();
    // A bar height that is not finite counts as 0, or it would spoil the sums below.
    const double bar = std::isfinite(Constants::ACTION_BAR_HEIGHT) ? Constants::ACTION_BAR_HEIGHT : 0;

    _titleField->setFieldWidth(W);
    _titleField->setText(_title + QStringLiteral("."));

    const double shareWidth = 86 * sa;
    const double shareHeight = 35 * sa;
    // At scale 1 on a stage of 400 by 800 the button lies at 309, 266, with a margin of 5 on the
    // right.
    _shareButton->setGeometry(int(W - shareWidth - 5 * sa), int(H / 3), int(shareWidth), int(shareHeight));

    _titleField->setPosition(W / 2 - _titleField->fieldWidth() / 2, 0);
    const double chartHeight = H - bar - _titleField->fieldHeight() - 10 * sa;
    const double chartTop = H - bar - chartHeight;
    if (_chartView)
        _chartView->setGeometry(0, int(chartTop), int(W), std::max(0, int(chartHeight)));
    // The chart spans the full width and would otherwise cover the button.
    _shareButton->raise();
}

// --- controls ---

void Chart::backClicked()
{
    // Back and home share this flag, so a second press during the transition cannot pop another
    // view.
    if (_navigated || !navigator())
        return;
    _navigated = true;
    navigator()->popView();
}

void Chart::homeClicked()
{
    if (_navigated || !navigator())
        return;
    _navigated = true;
    navigator()->popToFirstView();
}

void Chart::shareClicked()
{
    if (!_fatController || _cleanedUp)
        return;
    // The press is counted before support for sharing is tested, so it is reported on devices that
    // cannot share too.
    platform::Analytics::backEnd()->sendEvent(QStringLiteral("ShareChartPressed"),
                                              {{QStringLiteral("GameIdentifier"), Constants::APP_NAME},
                                               {QStringLiteral("Platform"), Constants::platform()}});
    if (MCQBaseView::trackerActive())
        platform::Analytics::tracker()->trackEvent(QStringLiteral("socialButtonPressed"),
                                                   QStringLiteral("shareGraph"),
                                                   _fatController->sectionTitle(), 0);
    // The button is hidden for the picture only and comes back before the early return below.
    _shareButton->hide();
    _snapshot = platform::snapshot(this, SNAPSHOT_SCALE);
    _shareButton->show();
    platform::SocialSharing *sharing = platform::SocialSharing::instance();
    if (!sharing->isShareSupported())
        return;
    sharing->shareImage({Constants::APP_NAME, SHARE_MESSAGE, false, _snapshot, SHARE_WIDTH, SHARE_HEIGHT,
                         Constants::APP_NAME + QStringLiteral(" results.png")});
}

void Chart::viewActivate()
{
    if (navigator())
        navigator()->refreshActionBar();
}

// --- what it shows ---

QString Chart::titleText() const
{
    return _titleField ? _titleField->text() : QString();
}

QList<QPointF> Chart::points() const
{
    // A chart view is only ever made by the module, so a view that is set means that _module is
    // set too.
    return _chartView ? _module->points(_chartView) : QList<QPointF>();
}

QStringList Chart::categories() const
{
    return _chartView ? _module->categories(_chartView) : QStringList();
}

QStringList Chart::valueLabels() const
{
    return _chartView ? _module->valueLabels(_chartView) : QStringList();
}

void Chart::clearUp()
{
    if (_cleanedUp)
        return;
    // Set before following stops, so that later calls of handleResize and shareClicked return at
    // once. The widgets themselves stay.
    _cleanedUp = true;
    views::stopFollowing(this);
}
