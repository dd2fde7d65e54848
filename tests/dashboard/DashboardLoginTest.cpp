// The class-code screen driven like a user, with the class-dashboard extension's recording
// backend answering the validation.
#include "DashboardFixture.h"

#include "views/InfoPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ClassCodeScreen : public DashboardFixture
{
protected:
    // Has to run before the launch in these tests. The flag matters as much as the file: an
    // unregistered profile is treated by the class-code screen as no member at all.
    void storeProfile(bool registered)
    {
        UserProfile p;
        p.setUsername(QStringLiteral("student1"));
        p.setFirstName(QStringLiteral("Ada"));
        p.setLastName(QStringLiteral("Okafor"));
        p.setRegistered(registered);
        files().saveData({QVariant::fromValue(p)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
    }
    // The class-code screen pushed over the home, as the help screen's button does.
    DashboardLogin *pushClassCode()
    {
        app->navigator(0)->pushView<DashboardLogin>(controller());
        return waitForView<DashboardLogin>();
    }
    // Gives the code sent with each validation, in order. A call without arguments would still add
    // an empty string, so the length is the number of requests made.
    QStringList validations() const
    {
        QStringList out;
        for (const auto &c : dashboard->calls)
            if (c.operation == "validateClassCode")
                out << c.args.value(0);
        return out;
    }
    QString buttonText(DashboardLogin *screen) const { return screen->mainButton()->getText(); }
};

TEST_F(ClassCodeScreen, ArrivingWithoutAClassLink)
{
    storeProfile(true);
    launch();
    // An old code is planted first, so that finding "notSet" later proves the screen reset it on
    // arrival and did not merely meet a default.
    controller()->setZzishClassCode(QStringLiteral("OLD"));
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECT_LABEL);
    EXPECT_TRUE(screen->classCodeField()->isEnabled());
    EXPECT_TRUE(screen->classCodeField()->text().isEmpty());
    EXPECT_EQ(screen->classCodeField()->placeholderText(), DashboardLogin::ENTER_CLASS_TEXT);
    EXPECT_EQ(screen->userNameField()->placeholderText(), "Ada Okafor");
    EXPECT_FALSE(screen->userNameField()->isEnabled()) << "the name is only shown";
    EXPECT_EQ(controller()->zzishClassCode(), "notSet") << "even before any press";
    EXPECT_EQ(dialogs->openDialog(DashboardLogin::LOGIN_FIRST_DIALOG), nullptr);
    EXPECT_FALSE(app->tabBarVisible());
    EXPECT_TRUE(screen->infoText()->text().startsWith("Connect with the rest of you class!"));
}

TEST_F(ClassCodeScreen, ArrivingWithAClassLinkOffersDisconnection)
{
    storeProfile(true);
    storeLink("GEO123");
    launch();
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->connectedSwitch());
    EXPECT_EQ(buttonText(screen), DashboardLogin::DISCONNECT_LABEL);
    EXPECT_FALSE(screen->classCodeField()->isEnabled());
    EXPECT_FALSE(screen->userNameField()->isEnabled());
    // The linked code appears as the placeholder while the text stays empty, so reading text()
    // here does not give the current link.
    EXPECT_EQ(screen->classCodeField()->placeholderText(), "GEO123");
    EXPECT_TRUE(screen->classCodeField()->text().isEmpty());

    // A disconnection forgets the link on the device only.
    controller()->setZzishActivity(QStringLiteral("activity-1"));
    press(screen->mainButton());
    EXPECT_EQ(files().readData(DashboardLogin::ZZISH_CREDENTIALS), QVariantList());
    EXPECT_EQ(controller()->zzishClassCode(), "notSet");
    EXPECT_TRUE(controller()->zzishUser().isEmpty());
    // An activity was set just before the press, so this shows that disconnecting cleared it;
    // otherwise the check could pass without any work done.
    EXPECT_TRUE(controller()->zzishActivity().isEmpty());
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECT_LABEL);
    EXPECT_TRUE(screen->classCodeField()->isEnabled());
    EXPECT_EQ(screen->classCodeField()->placeholderText(), DashboardLogin::ENTER_CLASS_TEXT);
    EXPECT_EQ(screen->userNameField()->placeholderText(), "Ada Okafor");
    EXPECT_FALSE(screen->userNameField()->isEnabled());
    EXPECT_TRUE(validations().isEmpty()) << "the service is not asked";
}

// The two ways to have no member: no profile file at all, or a stored profile that is not
// registered. The name becomes the suffix of the generated test, so it must be unique and use
// characters GoogleTest accepts.
struct NoMember {
    const char *name;
    bool storeUnregistered;
};

class ClassCodeWithoutMember : public ClassCodeScreen, public ::testing::WithParamInterface<NoMember>
{
};

// Both cases must behave alike. The unregistered profile does hold a first and last name, yet the
// name field has to stay empty and the login dialog has to appear.
TEST_P(ClassCodeWithoutMember, AsksForALoginThenOpensTheHelpScreenOverIt)
{
    if (GetParam().storeUnregistered)
        storeProfile(false);
    launch();
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    const platform::DialogRequest *dialog = dialogs->openDialog(DashboardLogin::LOGIN_FIRST_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Please log in");
    EXPECT_TRUE(dialog->message.contains("log")) << dialog->message.toStdString();
    EXPECT_EQ(dialog->buttons, QStringList{"Back"});
    EXPECT_TRUE(screen->userNameField()->text().isEmpty());
    EXPECT_TRUE(screen->classCodeField()->text().isEmpty());

    // A press goes no further than its label.
    screen->classCodeField()->setText("GEO123");
    // The field holds a code at this point, so the absent request is due to the missing member and
    // not to an empty field.
    press(screen->mainButton());
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECTING_LABEL);
    EXPECT_TRUE(validations().isEmpty());

    // Measured before the dialog closes, because closing it with its one button, index 0, pushes
    // the help screen. One more view means a push on top, not a replacement.
    const int depth = app->navigator(0)->length();
    ASSERT_TRUE(dialogs->close(DashboardLogin::LOGIN_FIRST_DIALOG, 0));
    ASSERT_NE(waitForView<InfoPage>(), nullptr);
    EXPECT_EQ(app->navigator(0)->length(), depth + 1) << "the class-code screen stays below";
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassCodeWithoutMember,
                         ::testing::Values(NoMember{"noProfile", false},
                                           NoMember{"refusedLoginProfile", true}),
                         [](const auto &row) { return std::string(row.param.name); });

// An accepted code leaves the screen in one of two directions, and doingAssignment picks which:
// true opens the assignments, false returns to the home.
struct Acceptance {
    const char *name;
    bool doingAssignment;
};

class ClassCodeAccepted : public ClassCodeScreen, public ::testing::WithParamInterface<Acceptance>
{
};

TEST_P(ClassCodeAccepted, StoresTheLinkAndLeaves)
{
    storeProfile(true);
    launch();
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    // Set before the answer is emitted, since the screen leaves for its next view once the code is
    // accepted.
    controller()->setDoingAssignment(GetParam().doingAssignment);
    type(screen->classCodeField(), QStringLiteral("GEO123"));
    QTest::keyClick(screen->classCodeField(), Qt::Key_Return);
    EXPECT_NE(app->focusWidget(), screen->classCodeField()) << "Enter closes the keyboard";
    press(screen->mainButton());
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECTING_LABEL);
    EXPECT_TRUE(screen->connectedGraphic()->spinning());
    // A single entry shows that Enter in the code field sent nothing and that the button press
    // made the one request.
    EXPECT_EQ(validations(), QStringList{"GEO123"});
    // The shared constant already holds the code while the answer is still outstanding.
    EXPECT_EQ(Constants::CLASS_CODE, "GEO123");

    dashboard->emitResult("validateClassCode", 200);
    EXPECT_EQ(files().readData(DashboardLogin::ZZISH_CREDENTIALS),
              QVariantList({"Ada Okafor", "GEO123", "student1"}));
    EXPECT_EQ(controller()->zzishClassCode(), "GEO123");
    const QStringList ops = dashboardOperations();
    // indexOf gives -1 when the operation is missing, so the assertion must come before the index
    // is used on dashboard->calls. If createUser is the third call, for example, created is 2 and
    // its arguments are in calls[2].
    const qsizetype created = ops.indexOf("createUser");
    ASSERT_GE(created, 0);
    EXPECT_EQ(dashboard->calls[created].args.value(0), "student1");
    // The identifier is not known beforehand, so it is taken from the recorded call and then
    // compared with what the controller keeps and what setUserName receives.
    const QString user = dashboard->calls[created].args.value(1);
    EXPECT_EQ(controller()->zzishUser(), user);
    // setUserName must directly follow createUser, and this bound keeps the next lookup inside the
    // list.
    ASSERT_GT(ops.size(), created + 1);
    EXPECT_EQ(dashboard->calls[created + 1].operation, "setUserName");
    EXPECT_EQ(dashboard->calls[created + 1].args, QStringList({user, "Ada Okafor"}));

    // The stored link as the independent AMF peer reads it.
    const QJsonValue file = testsupport::readWithPeer(DashboardLogin::ZZISH_CREDENTIALS);
    // Reading the file back through the application would hide a mistake shared by its writer and
    // its reader; a separate decoder does not share it. The order of name, class code and user
    // name is part of the stored format.
    EXPECT_EQ(file.toObject().value("value").toArray(), QJsonArray({"Ada Okafor", "GEO123", "student1"}))
        << QJsonDocument(file.toObject()).toJson().toStdString();

    if (GetParam().doingAssignment) {
        EXPECT_NE(waitForView<Assignments>(), nullptr);
    } else {
        EXPECT_NE(waitForView<PellitonHomeView>(), nullptr);
        // A length of 1 means that everything above the first view was popped, and not that a
        // second home was pushed over the class-code screen.
        EXPECT_EQ(app->navigator(0)->length(), 1) << "back to the first view";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassCodeAccepted,
                         ::testing::Values(Acceptance{"toTheHome", false},
                                           Acceptance{"toTheAssignments", true}),
                         [](const auto &row) { return std::string(row.param.name); });

// The refusal itself changes neither the label nor the stored link. Closing the dialog is what
// brings back the connect label and the empty field, so the checks are made on both sides of that
// step.
TEST_F(ClassCodeScreen, ARefusedCodeEmptiesTheField)
{
    storeProfile(true);
    launch();
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    type(screen->classCodeField(), QStringLiteral("NOPE"));
    press(screen->mainButton());
    dashboard->emitResult("validateClassCode", 404);
    ASSERT_NE(dialogs->openDialog(9), nullptr);
    EXPECT_EQ(dialogs->openDialog(9)->title, "Unrecognised Class Code");
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECTING_LABEL) << "until the dialog closes";
    ASSERT_TRUE(dialogs->close(9, 0));
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECT_LABEL);
    EXPECT_TRUE(screen->classCodeField()->text().isEmpty());
    EXPECT_EQ(screen->classCodeField()->placeholderText(), DashboardLogin::ENTER_CLASS_TEXT);
    EXPECT_TRUE(files().readData(DashboardLogin::ZZISH_CREDENTIALS).isEmpty());

    // No answer at all: the label stays and another press asks again; an empty code goes as it is.
    press(screen->mainButton());
    press(screen->mainButton());
    // The refusal emptied the field, so the two later presses each send an empty string: one
    // request with the typed code plus two empty ones make three entries.
    EXPECT_EQ(validations(), QStringList({"NOPE", "", ""}));
}

TEST_F(ClassCodeScreen, KeysMoveOnAndTheTextOpensTheLandingPage)
{
    // The page id is filed under the edition's service name and ends up as the last part of the
    // landing page address checked below.
    EditionSettings::setValue(QStringLiteral("zzishStorePageIds"),
                              QVariantMap{{EditionSettings::string(QStringLiteral("service")), "page-id"}});
    // A registered member's name field is disabled and could not take the key presses below, so
    // this test uses an unregistered profile and accepts the login dialog that comes with it.
    storeProfile(false);
    launch();
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    // Cancelled instead of closed with its button, because the button would open the help screen
    // over the fields under test.
    dialogs->cancel(DashboardLogin::LOGIN_FIRST_DIALOG);
    screen->userNameField()->setFocus();
    QTest::keyClick(screen->userNameField(), Qt::Key_Tab);
    EXPECT_EQ(app->focusWidget(), screen->classCodeField());
    // The Tab press moved the focus away, so it is put back before Enter is tried from the same
    // starting point.
    screen->userNameField()->setFocus();
    QTest::keyClick(screen->userNameField(), Qt::Key_Enter);
    EXPECT_EQ(app->focusWidget(), screen->classCodeField());

    click(screen->infoText());
    // Exactly one address was opened, so the earlier key presses opened none. The size is asserted
    // first because the entry is then read by index.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), Constants::zzishLandingPage());
    EXPECT_TRUE(opened[0].toString().endsWith("/store/app/page-id"));
}

TEST_F(ClassCodeScreen, WithoutTheExtensionAPressOnlyShowsConnecting)
{
    storeProfile(true);
    // Takes away the backend that SetUp installed, before the launch, so the application runs with
    // no extension from the start.
    platform::ClassDashboard::setInstance(nullptr);
    launch();
    DashboardLogin *screen = pushClassCode();
    ASSERT_NE(screen, nullptr);
    type(screen->classCodeField(), QStringLiteral("GEO123"));
    press(screen->mainButton());
    EXPECT_EQ(buttonText(screen), DashboardLogin::CONNECTING_LABEL);
    // The label changes as it does with the extension, but the graphic stays still. In the
    // accepted case it is already spinning at this point, so the two effects of a press are
    // separate.
    EXPECT_FALSE(screen->connectedGraphic()->spinning());
    EXPECT_TRUE(files().readData(DashboardLogin::ZZISH_CREDENTIALS).isEmpty());
}

} // namespace
