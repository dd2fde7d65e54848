// What the options page and the sections page show at a phone's two orientations; each case also
// saves a picture of the window under the build folder (pngs/home) to look at.
#include "HomeFixture.h"

#include "platform/display/TextField.h"
#include "views/MCQs.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>

namespace {

struct Screen {
    const char *name;
    int w, h;
};

class HomeLayout : public HomeFixture, public ::testing::WithParamInterface<Screen>
{
protected:
    void save(const QString &page)
    {
        const QString dir = testsupport::binaryDir() + QStringLiteral("/pngs/home");
        QDir().mkpath(dir);
        const QImage image = app->grab().toImage();
        EXPECT_EQ(image.size(), QSize(GetParam().w, GetParam().h));
        EXPECT_TRUE(image.save(dir + QStringLiteral("/%1-%2.png").arg(page, QLatin1String(GetParam().name))));
    }
};

TEST_P(HomeLayout, OptionsPage)
{
    launch(QSize(GetParam().w, GetParam().h));
    PellitonHomeView *view = home();
    ASSERT_TRUE(view->optionsPageShown());
    ButtonBar *bar = view->boardOptionsBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->dataProvider(),
              (QStringList{QStringLiteral("AQA"), QStringLiteral("Edexcel"), QStringLiteral("OCR")}));
    const bool landscape = GetParam().w > GetParam().h;
    const QRect barRect(bar->mapTo(view, QPoint(0, 0)), bar->size());
    // The bar stands in the right half in landscape and spans the width in portrait.
    if (landscape)
        EXPECT_GE(barRect.left(), GetParam().w / 2);
    else
        EXPECT_EQ(barRect.left(), 0);
    // The start button stays above the bottom edge and below the bar.
    const QRect start(view->startButton()->mapTo(view, QPoint(0, 0)), view->startButton()->size());
    EXPECT_GE(start.top(), barRect.bottom());
    EXPECT_LE(start.bottom(), view->height());
    click(bar->buttons().at(0));
    save(QStringLiteral("options"));
}

TEST_P(HomeLayout, SectionsPage)
{
    storeChoiceAndSections(QStringLiteral("AQA"),
                           {QStringLiteral("free_Rivers"), QStringLiteral("Coasts"),
                            QStringLiteral("Tectonic Hazards"), QStringLiteral("Population")});
    launch(QSize(GetParam().w, GetParam().h));
    PellitonHomeView *view = home();
    ASSERT_TRUE(view->sectionsPageShown());
    const QList<PLButton *> buttons = view->sectionButtons();
    ASSERT_EQ(buttons.size(), 4);
    const double sy = GetParam().h / 480.0;
    const double sx = GetParam().w / 320.0;
    const bool landscape = GetParam().w > GetParam().h;
    for (int j = 0; j < buttons.size(); ++j) {
        EXPECT_DOUBLE_EQ(buttons[j]->y(), 52 * sy * j);
        EXPECT_NEAR(buttons[j]->backGroundHeight(), 47 * sy, 1e-9);
        EXPECT_EQ(buttons[j]->x(), landscape ? int(GetParam().w / 2 + 5 * sx) : int(5 * sx));
        EXPECT_TRUE(buttons[j]->isVisible());
    }
    save(QStringLiteral("sections"));
}

// Every section button lies whole inside the scroller's viewport, beside its scroll bar.
static void expectButtonsInsideScroller(PellitonHomeView *view)
{
    auto *scroller = view->findChild<QScrollArea *>(QStringLiteral("butScroller"));
    ASSERT_TRUE(scroller);
    for (PLButton *b : view->sectionButtons()) {
        const QPoint left = b->mapTo(scroller->viewport(), QPoint(0, 0));
        EXPECT_GE(left.x(), 0) << b->objectName().toStdString();
        EXPECT_LE(left.x() + b->width(), scroller->viewport()->width()) << b->objectName().toStdString();
    }
}

TEST_P(HomeLayout, ReturnFromAQuizShowsTheBarsAgain)
{
    QStringList keys{QStringLiteral("Rivers")};
    for (int i = 1; i <= 9; ++i)
        keys << QStringLiteral("Section %1").arg(i);
    storeChoiceAndSections(QStringLiteral("AQA"), keys);
    launch(QSize(GetParam().w, GetParam().h));
    ASSERT_TRUE(home()->sectionsPageShown());
    expectButtonsInsideScroller(home());
    click(sectionButton(QStringLiteral("Rivers")));
    ASSERT_TRUE(waitForView<MCQs>());
    EXPECT_FALSE(app->tabBarVisible());
    app->navigator(0)->popToFirstView();
    PellitonHomeView *view = waitForView<PellitonHomeView>();
    ASSERT_TRUE(view);
    settle();
    ASSERT_TRUE(view->sectionsPageShown());
    // The bar shows this view's title and both of its buttons, and the tabs are back.
    auto *title = app->navigator(0)->findChild<QLabel *>(QStringLiteral("actionBarTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text().toStdString(), Constants::APP_NAME.toStdString());
    for (const char *name : {"helpBtn", "SettingsBtn"}) {
        auto *button = app->navigator(0)->findChild<QToolButton *>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
    EXPECT_TRUE(app->tabBarVisible());
    EXPECT_EQ(Constants::TAB_HEIGHT, app->tabBarHeight());
    EXPECT_GT(Constants::TAB_HEIGHT, 0);
    expectButtonsInsideScroller(view);
    save(QStringLiteral("sections-after-quiz"));
}

TEST_P(HomeLayout, TabBarHoldsItsScaledLabelsBelowTheSections)
{
    QStringList keys;
    for (int i = 1; i <= 8; ++i)
        keys << QStringLiteral("Section %1").arg(i);
    storeChoiceAndSections(QStringLiteral("AQA"), keys);
    launch(QSize(GetParam().w, GetParam().h));
    ASSERT_TRUE(home()->sectionsPageShown());
    QTabBar *tabs = app->tabBar();
    ASSERT_TRUE(tabs->isVisible());
    // The labels' size follows the width; the bar is tall enough for them and sits on the bottom.
    EXPECT_EQ(tabs->font().pixelSize(), int(14 * GetParam().w / 320.0));
    EXPECT_GE(tabs->height(), tabs->sizeHint().height());
    EXPECT_EQ(tabs->geometry().bottom(), app->height() - 1);
    EXPECT_EQ(Constants::TAB_HEIGHT, tabs->height());
    auto *scroller = home()->findChild<QScrollArea *>(QStringLiteral("butScroller"));
    const QRect scrollerRect(scroller->mapTo(app.get(), QPoint(0, 0)), scroller->size());
    EXPECT_LE(scrollerRect.bottom(), tabs->geometry().top());
}

TEST_P(HomeLayout, AFailedFirstLoadLeavesTheStartButtonUsableAboveTheTabs)
{
    server.setFault(QStringLiteral("getSectionsByBoard"), standin::Fault::Http500);
    launch(QSize(GetParam().w, GetParam().h));
    PellitonHomeView *view = home();
    ButtonBar *bar = view->boardOptionsBar();
    click(bar->buttons().at(1));
    click(view->startButton());
    settle();
    ASSERT_TRUE(testsupport::waitFor([&] { return dialogs->openDialog(0) != nullptr; }));
    EXPECT_FALSE(view->sectionsPageShown());
    // While the page waits, the tabs are back: the start button stays whole above them and the
    // busy bar covers none of the board buttons.
    ASSERT_TRUE(app->tabBar()->isVisible());
    const QRect tabs = app->tabBar()->geometry();
    const QRect start(view->startButton()->mapTo(app.get(), QPoint(0, 0)), view->startButton()->size());
    EXPECT_TRUE(view->startButton()->isVisible());
    EXPECT_LE(start.bottom(), tabs.top());
    auto *busy = view->findChild<QWidget *>(QStringLiteral("busyIndicator"));
    ASSERT_TRUE(busy);
    const QRect busyRect(busy->mapTo(app.get(), QPoint(0, 0)), busy->size());
    for (QAbstractButton *b : bar->buttons())
        EXPECT_FALSE(busyRect.intersects(QRect(b->mapTo(app.get(), QPoint(0, 0)), b->size())))
            << b->text().toStdString();
    EXPECT_FALSE(busyRect.intersects(start));
    save(QStringLiteral("options-load-failed"));
    // Pressing it again asks once more, and the sections come.
    dialogs->close(0, 0);
    server.clearFaults();
    click(view->startButton());
    ASSERT_TRUE(testsupport::waitFor([&] { return view->sectionsPageShown(); }));
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard")).size(), 2);
}

// The welcome title is set smaller until it fits: in landscape it ends before the logo, in
// portrait its lines stay inside the header band.
TEST_P(HomeLayout, WelcomeTitleFitsBesideTheLogo)
{
    launch(QSize(GetParam().w, GetParam().h));
    PellitonHomeView *view = home();
    auto *title = view->findChild<platform::TextField *>(QStringLiteral("welcomeText"));
    auto *logo = view->findChild<platform::Sprite *>(QStringLiteral("iconGroup"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("WELCOME TO YOUR GCSE PELLITON!"));
    const QRect titleRect(title->mapTo(view, QPoint(0, 0)),
                          QSize(int(title->textWidth()), int(title->fieldHeight())));
    const QRect logoRect(logo->mapTo(view, QPoint(0, 0)), logo->size());
    if (GetParam().w > GetParam().h) {
        EXPECT_LE(titleRect.right(), logoRect.left());
    } else {
        // The title's lines stay above the instructions below the header band.
        auto *instructions = view->findChild<platform::TextField *>(QStringLiteral("instructText"));
        ASSERT_NE(instructions, nullptr);
        EXPECT_LE(titleRect.bottom(), instructions->mapTo(view, QPoint(0, 0)).y());
    }
}

INSTANTIATE_TEST_SUITE_P(Home, HomeLayout,
                         ::testing::Values(Screen{"320x480", 320, 480}, Screen{"480x320", 480, 320}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace

namespace {

// The progress-charts button gets its picture when it is first shown: not on a first start's
// options page, which hides it, but on the sections page that follows.
TEST_F(HomeFixture, TheChartsButtonHasItsPictureOnceShown)
{
    launch(QSize(320, 480));
    auto *button = app->navigator(0)->findChild<QToolButton *>(QStringLiteral("SettingsBtn"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(button->icon().isNull());
    button->show();
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(button->icon().pixmap(28, 28).isNull());
}

TEST_F(HomeFixture, TurningTheDeviceLaysTheSectionsPageOutAgain)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    launch(QSize(320, 480));
    ASSERT_TRUE(home()->sectionsPageShown());
    EXPECT_EQ(Constants::ORIENTATION, Constants::PORTRAIT);
    EXPECT_EQ(home()->sectionButtons().first()->x(), 5);
    EXPECT_FALSE(home()->findChild<QWidget *>(QStringLiteral("notepad"))->isVisible());
    app->resize(480, 320);
    EXPECT_EQ(Constants::ORIENTATION, Constants::LANDSCAPE);
    EXPECT_DOUBLE_EQ(Constants::SCALE_X, 1.5);
    EXPECT_DOUBLE_EQ(Constants::SCALE_Average, 1.0);
    EXPECT_EQ(home()->sectionButtons().first()->x(), int(240 + 5 * 1.5));
    EXPECT_TRUE(home()->findChild<QWidget *>(QStringLiteral("notepad"))->isVisible());
    // A square screen keeps the orientation it had.
    app->resize(400, 400);
    EXPECT_EQ(Constants::ORIENTATION, Constants::LANDSCAPE);
    EXPECT_EQ(controller()->deviceSize(), QRectF(0, 0, 400, 400));
}

TEST_F(HomeFixture, TheOptionsPageIsBuiltAgainAtEveryResizeWhileDue)
{
    launch(QSize(320, 480));
    click(home()->boardOptionsBar()->buttons().at(1));
    EXPECT_TRUE(home()->startButtonEnabled());
    app->resize(480, 320);
    EXPECT_TRUE(home()->optionsPageShown());
    // Every build starts with the start button disabled; the bar keeps its pick.
    EXPECT_FALSE(home()->startButtonEnabled());
    EXPECT_EQ(home()->boardOptionsBar()->selectedIndex(), 1);
    EXPECT_GE(home()->boardOptionsBar()->mapTo(home(), QPoint(0, 0)).x(), 240);
}

} // namespace
