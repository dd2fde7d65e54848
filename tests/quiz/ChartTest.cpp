#include "QuizTestSupport.h"

#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "platform/display/Snapshot.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/services/Sharing.h"
#include "platform/storage/PrivateStorage.h"
#include "views/Chart.h"
#include "views/Results.h"

#include <QAbstractButton>
#include <QAnimationDriver>
#include <QChartView>
#include <QCoreApplication>
#include <QLineSeries>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

using namespace quiztest;

namespace {

// The chart is never told this key. It has to match the one the chart works out for itself, or the
// tests that expect points would find an empty chart.
const QString history = QStringLiteral("RiversAQA_percentages");

// Both values are QVariant rather than int so that a case can put text or a list where a number
// belongs.
QVariantMap attempt(const QVariant &number, const QVariant &score)
{
    return {{QStringLiteral("Attempt"), number}, {QStringLiteral("Score"), score}};
}

// The chart of the controller's section, pushed over the stub home as the chart menu does.
Chart *openChart(QuizWorld &world, const QString &displayName = QStringLiteral("Rivers"))
{
    // The name is set before the push, so the chart already finds it when it is created.
    world.controller()->setSectionDisplayName(displayName);
    world.navigator()->pushView<Chart>(world.controller());
    world.settle();
    // The cast gives null when some other view is on top, which is why callers assert on the
    // result before using it.
    return qobject_cast<Chart *>(world.active());
}

using Points = QList<QPointF>;

// One stored history and what the chart must make of it. A case fills either the list or the raw
// bytes, or neither when there is to be no file.
struct HistoryCase {
    const char *name;
    // The stored list; nullopt: no file; a byte string: the file's raw bytes.
    std::optional<QVariantList> stored;
    // Written past the persistence layer, so a case can hold content that saveData would not
    // produce. Empty means nothing is written this way.
    QByteArray rawBytes;
    // The x value is the place of the record among those kept, counted from 0, and not the attempt
    // number. The number appears only in the categories.
    Points points;
    QStringList categories;
};

class ChartHistory : public ::testing::TestWithParam<HistoryCase>
{
};

// Points and categories are compared as whole lists, so a dropped, added or reordered record fails
// the case. The title and the value labels must come out the same even when there is nothing to
// draw.
TEST_P(ChartHistory, DrawsEveryRecordOfNumbersInOrderAndWritesNothing)
{
    const HistoryCase &c = GetParam();
    QuizWorld world;
    if (c.stored)
        world.controller()->dataPersistence()->saveData(*c.stored, history);
    if (!c.rawBytes.isEmpty()) {
        ASSERT_TRUE(platform::PrivateStorage::write(history, c.rawBytes));
    }
    // Read as an optional so that a missing file differs from an empty one. In the noFile case the
    // chart would fail the last check merely by creating the file.
    const std::optional<QByteArray> before = platform::PrivateStorage::read(history);

    Chart *chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->points(), c.points);
    EXPECT_EQ(chart->categories(), c.categories);
    EXPECT_EQ(chart->titleText(), "Rivers (AQA).");
    EXPECT_EQ(chart->valueLabels(), QStringList({"0%", "20%", "40%", "60%", "80%", "100%"}));
    EXPECT_EQ(platform::PrivateStorage::read(history), before) << "the chart never writes the history";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChartHistory,
    ::testing::Values(
        HistoryCase{"threeAttempts",
                    QVariantList{QVariantList{attempt(1, 40), attempt(2, 70), attempt(3, 100)}},
                    {},
                    {{0, 40}, {1, 70}, {2, 100}},
                    {"1", "2", "3"}},
        HistoryCase{"oneAttempt", QVariantList{QVariantList{attempt(1, 55)}}, {}, {{0, 55}}, {"1"}},
        HistoryCase{"noFile", std::nullopt, {}, {}, {}},
        HistoryCase{"reset", QVariantList{QVariantList{}}, {}, {}, {}},
        HistoryCase{"damagedFile", std::nullopt, QByteArray("\x0a\x0b\x01\xff\xff", 5), {}, {}},
        HistoryCase{"notACollection", QVariantList{QVariantMap{{"Attempt", 1}, {"Score", 40}}}, {}, {}, {}},
        HistoryCase{"aText", QVariantList{QStringLiteral("1, 40")}, {}, {}, {}},
        HistoryCase{"recordsOfOtherThings",
                    QVariantList{QVariantList{attempt("one", 40), attempt(2, "70"),
                                              attempt(3, QVariantList{}), QVariantMap{{"Attempt", 4}},
                                              QVariant(QStringLiteral("x")), attempt(5, 80.5)}},
                    {},
                    {{0, 80.5}},
                    {"5"}}),
    caseName<HistoryCase>);

// Two records share attempt number 1. Both keep their own place on the axis, giving x 0, 1 and 2,
// so a repeated number neither merges points nor shifts later ones.
TEST(Chart, RepeatedAttemptNumbersKeepEveryPointUnderTheirNumber)
{
    QuizWorld world;
    // The explicit QVariant keeps the attempts together as one element of the outer list, which is
    // the nesting the chart reads.
    world.controller()->dataPersistence()->saveData(
        {QVariant(QVariantList{attempt(1, 20), attempt(1, 60), attempt(2, 90)})}, history);
    Chart *chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->points(), Points({{0, 20}, {1, 60}, {2, 90}}));
    const QStringList categories = chart->categories();
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0], "1");
    // The repeated label may carry zero-width spaces, which tell it apart from the first "1"
    // without showing on the screen. They are taken out before the comparison.
    EXPECT_EQ(QString(categories[1]).remove(QChar(0x200B)), "1");
    EXPECT_EQ(categories[2], "2");
}

// The second argument leaves the text unchanged: 12.5 with 10 still gives "12.5%". The fraction is
// kept, while whole values get no decimal point.
TEST(Chart, ValueLabelsAreTheValueAndAPercentSign)
{
    EXPECT_EQ(Chart::setTitles(50), "50%");
    EXPECT_EQ(Chart::setTitles(0, 0), "0%");
    EXPECT_EQ(Chart::setTitles(12.5, 10), "12.5%");
}

// The expected title is written without its closing full stop, which the test adds.
struct TitleCase {
    const char *name;
    const char *board;
    const char *tier1;
    const char *tier2;
    const char *title;
};

class ChartTitle : public ::testing::TestWithParam<TitleCase>
{
};

// The choices are static, so they are set before the chart is opened and apply to the title it
// builds.
TEST_P(ChartTitle, NamesTheChosenBoardAndTiers)
{
    const TitleCase &c = GetParam();
    QuizWorld world;
    Constants::BOARD_CHOICE = QString::fromLatin1(c.board);
    Constants::TIER1_CHOICE = QString::fromLatin1(c.tier1);
    Constants::TIER2_CHOICE = QString::fromLatin1(c.tier2);
    Chart *chart = openChart(world, QStringLiteral("Coasts"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->titleText(), QString::fromLatin1(c.title) + ".");
    // Left set, the tiers would show up in the titles of later tests, which expect only the board,
    // as in "Rivers (AQA).".
    Constants::TIER1_CHOICE.clear();
    Constants::TIER2_CHOICE.clear();
}

// Brackets appear for the board with both tiers, for the board alone and for the first tier alone.
// The other rows fall back to the bare name: AQA with Higher but no second tier gives "Coasts",
// not "Coasts (AQA, Higher)".
INSTANTIATE_TEST_SUITE_P(Table, ChartTitle,
                         ::testing::Values(TitleCase{"boardAndBothTiers", "AQA", "Higher", "Core",
                                                     "Coasts (AQA, Higher, Core)"},
                                           TitleCase{"boardAlone", "AQA", "", "", "Coasts (AQA)"},
                                           TitleCase{"firstTierAlone", "", "Higher", "", "Coasts (Higher)"},
                                           TitleCase{"boardAndFirstTier", "AQA", "Higher", "", "Coasts"},
                                           TitleCase{"secondTierAlone", "", "", "Core", "Coasts"},
                                           TitleCase{"boardAndSecondTier", "OCR", "", "Core", "Coasts"},
                                           TitleCase{"nothingChosen", "", "", "", "Coasts"}),
                         caseName<TitleCase>);

// Sixty letters without a space are too long for one line at ordinary sizes. Line breaks are
// removed before comparing, so the title may wrap as it likes but may not lose a letter or end in
// an ellipsis.
TEST(Chart, ANameCutOnTheResultsScreenIsWholeHere)
{
    QuizWorld world;
    const QString name(60, 'n');
    Chart *chart = openChart(world, name);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->titleText().remove('\n'), name + " (AQA).");
}

// The parameter says whether the device can share. The event and the picture are expected either
// way; only the hand-over depends on it.
class ChartShare : public ::testing::TestWithParam<bool>
{
};

// The share sends its events, takes a half-size picture without the share button and, where the
// device shares, hands it on with the edition's texts.
TEST_P(ChartShare, PassesAHalfSizePictureWithoutTheButton)
{
    const bool supported = GetParam();
    // The recorders are installed before the world and the chart exist, so an event sent merely by
    // opening the chart would be counted too and break the expected single event.
    auto [tracker, backEnd] = platform::RecordingAnalytics::install(false);
    Q_UNUSED(tracker);
    platform::RecordingSocialSharing *sharing = platform::RecordingSocialSharing::install();
    sharing->shareSupported = supported;
    QuizWorld world;
    world.controller()->dataPersistence()->saveData({QVariant(QVariantList{attempt(1, 40), attempt(2, 70)})},
                                                    history);
    Chart *chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    auto *share = chart->findChild<QAbstractButton *>(QStringLiteral("shareButton"));
    ASSERT_NE(share, nullptr);
    // Pending layout work is handled before the click, because the checks below rely on the
    // button's final geometry.
    QCoreApplication::processEvents();
    share->click();

    const auto events = backEnd->callsOf("backEvent");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].args, QStringList{"ShareChartPressed"});
    EXPECT_EQ(events[0].fields.value("GameIdentifier").toString(), "ZAVI Ravuruzed");
    EXPECT_EQ(events[0].fields.value("Platform").toString(), Constants::platform());
    EXPECT_TRUE(share->isVisible()) << "the button is back on the screen";

    const QImage picture = chart->lastSnapshot();
    testsupport::saveShot(picture, QStringLiteral("chart-share-picture-portrait"));
    EXPECT_EQ(picture.size(), chart->size() / 2);
    // Where the button stands the picture matches the screen drawn without it.
    share->hide();
    const QImage without = platform::snapshot(chart, 0.5);
    share->show();
    const QImage with = platform::snapshot(chart, 0.5);
    // The picture is drawn at scale 0.5, so the button's rectangle is halved to find the same spot
    // in it.
    const QRect spot(share->geometry().topLeft() / 2, share->geometry().size() / 2);
    EXPECT_EQ(picture.copy(spot), without.copy(spot));
    // Guards the check before it: if the button made no visible difference at this spot, matching
    // the picture without it would prove nothing.
    EXPECT_NE(picture.copy(spot), with.copy(spot));

    const auto shares = sharing->callsOf("shareImage");
    if (!supported) {
        EXPECT_TRUE(shares.isEmpty());
    } else {
        ASSERT_EQ(shares.size(), 1);
        const platform::ImageShare &s = shares[0].share;
        EXPECT_EQ(s.subject, "ZAVI Ravuruzed");
        EXPECT_EQ(s.message, "My results so far..");
        EXPECT_FALSE(s.messageIsHtml);
        // The width and height handed on are fixed numbers, not taken from the picture, whose own
        // size follows the chart.
        EXPECT_EQ(s.width, 380);
        EXPECT_EQ(s.height, 512);
        EXPECT_EQ(s.fileName, "ZAVI Ravuruzed results.png");
        EXPECT_EQ(s.image, picture);
    }
    // Takes the recorder out again, so that later tests do not share through it.
    platform::SocialSharing::setInstance(nullptr);
}

// A bool has no name field for caseName to read, so the rows are named by this small function
// instead.
INSTANTIATE_TEST_SUITE_P(Sharing, ChartShare, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &row) {
                             return std::string(row.param ? "shareSheet" : "noShareSheet");
                         });

// Results lies under the chart for the first half, so going back one view can be told apart from
// going home, which must pass Results and end at the stub.
TEST(Chart, BackReturnsTheControllerAndHomeGoesToTheFirstView)
{
    QuizWorld world;
    world.navigator()->pushView<Results>(world.controller());
    world.settle();
    Chart *chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->createReturnObject(), world.controller());
    world.barButton("backButton")->click();
    world.settle();
    ASSERT_NE(world.results(), nullptr);

    chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    world.barButton("homeButton")->click();
    world.settle();
    EXPECT_EQ(world.active()->objectName(), "StubHome");
}

// The size is given to the whole world, and the name also ends up in the file name of the saved
// picture.
struct Orientation {
    const char *name;
    QSize size;
};

class ChartLayout : public ::testing::TestWithParam<Orientation>
{
};

// The title across the top, the chart filling the content below it to the bottom edge, the
// share button on the right a third of the way down; the picture saved for a look.
TEST_P(ChartLayout, FillsTheContentBelowTheTitle)
{
    const Orientation o = GetParam();
    QuizWorld world(10, o.size);
    world.controller()->dataPersistence()->saveData(
        {QVariant(QVariantList{attempt(1, 40), attempt(2, 70), attempt(3, 100)})}, history);
    Chart *chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    QCoreApplication::processEvents();
    auto *title = chart->findChild<QWidget *>(QStringLiteral("chartTitle"));
    auto *view = chart->findChild<QChartView *>(QStringLiteral("chartView"));
    auto *share = chart->findChild<QAbstractButton *>(QStringLiteral("shareButton"));
    ASSERT_TRUE(title && view && share);
    EXPECT_EQ(title->y(), 0);
    EXPECT_NEAR(title->geometry().center().x(), o.size.width() / 2, 2);
    EXPECT_GE(view->y(), title->geometry().bottom());
    // QRect::bottom() and right() name the last pixel inside, one less than the edge, hence the
    // added 1. At a width of 320 the button's right edge is then at 315, five pixels in.
    EXPECT_NEAR(view->geometry().bottom() + 1, chart->height(), 1);
    EXPECT_EQ(view->width(), o.size.width());
    EXPECT_EQ(share->geometry().right() + 1, o.size.width() - 5);
    // Whole-number division: a height of 480 puts the button at 160, and a height of 320 at 106.
    EXPECT_EQ(share->y(), o.size.height() / 3);
    EXPECT_EQ(share->size(), QSize(86, 35));
    testsupport::saveShot(world.window()->grab().toImage(), QStringLiteral("chart-three-attempts-") + o.name);
}

// The view and the button are looked up once and used after both turns, so the same widgets must
// be moved, not replaced. Turning back has to restore the first layout, with the button at 160
// again after 106.
TEST(Chart, TurningTheScreenLaysItOutAgain)
{
    QuizWorld world(10, QSize(320, 480));
    Chart *chart = openChart(world);
    ASSERT_NE(chart, nullptr);
    auto *view = chart->findChild<QChartView *>(QStringLiteral("chartView"));
    auto *share = chart->findChild<QAbstractButton *>(QStringLiteral("shareButton"));
    world.resize(QSize(480, 320));
    EXPECT_EQ(view->width(), 480);
    EXPECT_NEAR(view->geometry().bottom() + 1, chart->height(), 1);
    EXPECT_EQ(share->geometry().right() + 1, 475);
    EXPECT_EQ(share->y(), 320 / 3);
    world.resize(QSize(320, 480));
    EXPECT_EQ(view->width(), 320);
    EXPECT_EQ(share->y(), 480 / 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChartLayout,
                         ::testing::Values(Orientation{"portrait", QSize(320, 480)},
                                           Orientation{"landscape", QSize(480, 320)}),
                         caseName<Orientation>);

// Animations that move only when the test steps their clock.
class SteppedAnimations : public QAnimationDriver
{
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    void stepTo(qint64 ms)
    {
        _now = ms;
        advance();
    }
    qint64 elapsed() const override { return _now; }

private:
    qint64 _now = 0;
};

// The chart of a single attempt slides in as the navigator shows it, a millisecond at a time,
// each step painting the strip it uncovers: what the window then shows holds the whole round dot.
TEST(Chart, TheDotOfASingleAttemptIsWholeOnceTheChartHasSlidIn)
{
    QuizWorld world(10, QSize(480, 800));
    world.controller()->dataPersistence()->saveData({QVariant(QVariantList{attempt(1, 55)})}, history);
    world.controller()->setSectionDisplayName(QStringLiteral("Rivers"));
    {
        SteppedAnimations clock;
        platform::ViewNavigator::setTransitionDuration(250);
        world.navigator()->pushView<Chart>(world.controller());
        for (qint64 ms = 1; ms <= 260; ++ms) {
            clock.stepTo(ms);
            QCoreApplication::processEvents();
        }
        platform::ViewNavigator::setTransitionDuration(0);
    }
    ASSERT_TRUE(world.settle());
    auto *chart = qobject_cast<Chart *>(world.active());
    ASSERT_NE(chart, nullptr);
    auto *view = chart->findChild<QChartView *>(QStringLiteral("chartView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(chart->pos(), QPoint(0, 0));
    // What the window shows, not a fresh drawing of it.
    const QImage shot = world.window()->screen()->grabWindow(world.window()->winId()).toImage();
    testsupport::saveShot(shot, QStringLiteral("chart-one-attempt-480x800"));

    auto *series = qobject_cast<QLineSeries *>(view->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    const QPointF inChart = view->chart()->mapToPosition(QPointF(0, 55), series);
    const QPoint centre = view->mapTo(world.window(), view->mapFromScene(view->chart()->mapToScene(inChart)));
    // Within most of the dot's radius (Qt Charts takes the marker size as the radius) every pixel
    // is the dot's.
    const int r = int(series->markerSize() * 0.8);
    ASSERT_GE(r, 2);
    QList<QPoint> missing;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r && qGray(shot.pixel(centre + QPoint(dx, dy))) > 128)
                missing << QPoint(dx, dy);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " pixels of the dot at " << centre.x() << ","
                                   << centre.y() << " are not drawn, the first at offset "
                                   << missing.value(0).x() << "," << missing.value(0).y();
}

} // namespace
