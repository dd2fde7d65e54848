// Pictures of the class-code screen and the assignments list for a person to look at.
#include "DashboardFixture.h"

#include "views/InfoPage.h"

namespace {

// The name ends up both in the picture's file name and in the test's name, so it must be unique
// and hold only letters, digits and underscores, as GoogleTest asks.
struct Orientation {
    const char *name;
    QSize size;
};

// WithParamInterface adds the parameter alone: DashboardFixture already brings in ::testing::Test,
// and TestWithParam would bring it in a second time.
class DashboardScreenshots : public DashboardFixture, public ::testing::WithParamInterface<Orientation>
{
protected:
    QImage shotOf(QWidget *window)
    {
        // Queued events are handled before the grab, so that layout and updates posted by the last
        // step show in the picture.
        QCoreApplication::processEvents();
        return window->grab().toImage();
    }
};

TEST_P(DashboardScreenshots, ClassCodeAndAssignments)
{
    const Orientation o = GetParam();
    const QString suffix = QString::fromLatin1(o.name);
    UserProfile p;
    p.setUsername(QStringLiteral("student1"));
    p.setFirstName(QStringLiteral("Ada"));
    p.setLastName(QStringLiteral("Okafor"));
    p.setRegistered(true);
    // The registered member must be in the file before launch(), so that the app starts with the
    // profile already stored.
    files().saveData({QVariant::fromValue(p)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
    launch(o.size);

    app->navigator(0)->pushView<DashboardLogin>(controller());
    DashboardLogin *screen = waitForView<DashboardLogin>();
    ASSERT_NE(screen, nullptr);
    type(screen->classCodeField(), QStringLiteral("GEO456"));
    EXPECT_TRUE(
        testsupport::saveShot(shotOf(app.get()), "class-code-typed-" + suffix, "dashboard").endsWith(".png"));
    press(screen->mainButton());
    // Stands in for the service's reply to the code just submitted; the home view is awaited only
    // after this 200.
    dashboard->emitResult("validateClassCode", 200);
    ASSERT_NE(waitForView<PellitonHomeView>(), nullptr);

    app->navigator(0)->pushView<DashboardLogin>(controller());
    screen = waitForView<DashboardLogin>();
    ASSERT_NE(screen, nullptr);
    // On the second visit the main button reads as the disconnect label, which shows that the code
    // was accepted and kept before the picture is taken.
    EXPECT_EQ(screen->mainButton()->getText(), DashboardLogin::DISCONNECT_LABEL);
    testsupport::saveShot(shotOf(app.get()), "class-code-connected-" + suffix, "dashboard");
    app->navigator(0)->popView();
    ASSERT_NE(waitForView<PellitonHomeView>(), nullptr);

    app->navigator(0)->pushView<InfoPage>(controller());
    ASSERT_NE(waitForView<InfoPage>(), nullptr);
    testsupport::saveShot(shotOf(app.get()), "help-joined-" + suffix, "dashboard");
    app->navigator(0)->popView();
    ASSERT_NE(waitForView<PellitonHomeView>(), nullptr);

    Assignments *assignments = pushAssignments();
    ASSERT_NE(assignments, nullptr);
    // Taken before waitForRows(), while the rows are still awaited; after that wait this state can
    // no longer be pictured.
    testsupport::saveShot(shotOf(app.get()), "assignments-loading-" + suffix, "dashboard");
    ASSERT_TRUE(waitForRows(assignments));
    testsupport::saveShot(shotOf(app.get()), "assignments-list-" + suffix, "dashboard");
    pressRow(assignments, 0);
    // The row's loading flag is checked first, so that the picture is known to show a download
    // under way.
    EXPECT_TRUE(assignments->list()->rowData(0).value("loading").toBool());
    testsupport::saveShot(shotOf(app.get()), "assignments-downloading-" + suffix, "dashboard");
}

INSTANTIATE_TEST_SUITE_P(Shots, DashboardScreenshots,
                         ::testing::Values(Orientation{"portrait", QSize(320, 480)},
                                           Orientation{"landscape", QSize(480, 320)},
                                           Orientation{"tabletPortrait", QSize(768, 1024)},
                                           Orientation{"tabletLandscape", QSize(1024, 768)}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
