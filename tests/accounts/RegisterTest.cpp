// The registration screen driven like a user against the stand-in web site.
#include "AccountsFixture.h"

#include "components/ButtonBar.h"

#include <QPointer>
#include <QScrollArea>

namespace {

using standin::Fault;

// What a user fills in before pressing "Register"; a null text leaves the field as it is.
struct Form {
    // The order of the members matters, since the tables and the complete form below initialise
    // them by position. Members left out keep these defaults, so `{}` is an untouched form and
    // `{1}` picks a role and types nothing.
    int role = -1; // index in the bar, -1 for none
    const char *name = nullptr;
    const char *email = nullptr;
    const char *school = nullptr;
    const char *username = nullptr;
    const char *password = nullptr;
    const char *confirmation = nullptr;
};

// Passes the screen's own checks; role 0 is the one sent as "Student". The password holds an
// ampersand and a blank, so it arrives whole only if the request escapes it: a bare ampersand
// would end the value after "rivers".
const Form complete{0,
                    "Ada Okafor",
                    "ada.okafor@mail.school.co.uk",
                    "Riverside High",
                    "ada2024",
                    "rivers&hills 1",
                    "rivers&hills 1"};

// Reaches the registration screen by the clicks a user makes and fills it in from a Form, so each
// test only adds its own fault, size or user name.
class RegisterScreen : public AccountsFixture
{
protected:
    // Launches the app, goes to the login screen and clicks its info text, which opens the
    // registration. The result is null when the login screen was not reached, so a caller asserts
    // it before touching the form. The default size is portrait.
    Register *openRegister(QSize size = QSize(320, 480))
    {
        launch(size);
        Login *login = loginFromRequest();
        // A plain test and return, because the fatal ASSERT macros can only be used in a function
        // that returns void.
        if (!login)
            return nullptr;
        click(login->infoText());
        return waitForView<Register>();
    }
    // The complete form under another user name, sent with a clean request log.
    void send(Register *form, const char *username)
    {
        // Settling comes before clearing, so that what opening the screen set off does not land in
        // the fresh log. Tests that count the posts after a send start from zero because of this.
        settle();
        server.clearRequests();
        // The shared form is const, so the user name is replaced in a copy. The name also picks
        // the reply: the tests send "takenname" for an error and "oddcode" for a code that is
        // neither success nor error.
        Form f = complete;
        f.username = username;
        fill(form, f);
        press(form->mainButton());
    }
    // Clicks the role, then types the texts through the widgets, as a user would. It does not
    // press the button, so a test can set a fault or look at the form before sending.
    static void fill(Register *form, const Form &f)
    {
        // A role of -1 must not reach at(), which needs an index inside the bar.
        if (f.role >= 0)
            click(form->roleBar()->buttons().at(f.role));
        // The position in this list is the index into the screen's fields: the user name is field
        // 3 and the confirmation field 5, which later tests read back by number. A new field on
        // the screen needs its text at the same place here.
        const QList<const char *> texts{f.name, f.email, f.school, f.username, f.password, f.confirmation};
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i])
                type(form->fields()[i], QString::fromUtf8(texts[i]));
    }
};

// One row of the check table: the form to type and the dialog expected for it.
struct CheckCase {
    // Ends up in the test's name, so it must be unique in its table and made of letters, digits or
    // underscores.
    const char *name;
    Form form;
    // The id the dialog is requested with. It tells apart failures that share a title, such as 36
    // and 37, both "Missing Details".
    int dialog;
    const char *title;
    const char *message;
};

class RegisterChecks : public RegisterScreen, public ::testing::WithParamInterface<CheckCase>
{
};

// Presses the button on a form that breaks at least one rule, then checks the dialog and also that
// nothing else happened: no label change, no post and no user name handed to the controller.
TEST_P(RegisterChecks, TheFirstFailingCheckShowsItsDialogAndSendsNothing)
{
    const CheckCase &c = GetParam();
    Register *form = openRegister();
    ASSERT_TRUE(form);
    settle();
    // Cleared after settling and before typing, so that a post found at the end can only come from
    // this press.
    server.clearRequests();
    fill(form, c.form);
    press(form->mainButton());
    const platform::DialogRequest *shown = dialogs->lastShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id, c.dialog);
    EXPECT_EQ(shown->title, QString::fromUtf8(c.title));
    EXPECT_EQ(shown->message, QString::fromUtf8(c.message));
    EXPECT_TRUE(shown->buttons.isEmpty()) << "the dialog's default button";
    EXPECT_EQ(form->mainButton()->getText(), Register::REGISTER_LABEL);
    // Nothing signals that a request was not sent, so the test gives a wrong one 50 ms to reach
    // the server before looking at the log.
    QTest::qWait(50);
    EXPECT_TRUE(posts(QStringLiteral("registerNewUser4.php")).isEmpty());
    // An accepted form hands its user name to the controller at the press, so an empty name shows
    // that the press stopped at the checks.
    EXPECT_TRUE(controller()->userName().isEmpty());
}

// Shared by the rows for dialog 37, where a role is picked but a text is lacking.
constexpr const char *missing = "Please make sure that you have filled out all the details";
// Rows that break several rules pin the order of the checks. The empty form lacks role and texts
// and gets 36, so the role comes first. With a role picked it gets 37, although its password is
// too short as well. "1234 " has five characters and also differs from "1234 x", yet 39 is shown
// and not 38, so length comes before the match. An empty confirmation counts as a mismatch (38),
// not as a missing detail.
INSTANTIATE_TEST_SUITE_P(
    Table, RegisterChecks,
    ::testing::Values(CheckCase{"EmptyForm",
                                {},
                                36,
                                "Missing Details",
                                "Please select whether you are a Student, Teacher or Parent"},
                      CheckCase{"EverythingButTheRole",
                                {-1, "Ada", "ada@mail.co.uk", "Riverside", "ada", "123456", "123456"},
                                36,
                                "Missing Details",
                                "Please select whether you are a Student, Teacher or Parent"},
                      CheckCase{"RolePicked", {1}, 37, "Missing Details", missing},
                      CheckCase{"NoSchool",
                                {2, "Ada", "ada@mail.co.uk", nullptr, "ada", "123456", "123456"},
                                37,
                                "Missing Details",
                                missing},
                      CheckCase{"FiveCharacterPassword",
                                {0, "Ada", "ada@mail.co.uk", "Riverside", "ada", "12345", "12345"},
                                39,
                                "Password Error",
                                "Your password must be at least 6 characters long"},
                      CheckCase{"SixCharactersEmptyConfirmation",
                                {0, "Ada", "ada@mail.co.uk", "Riverside", "ada", "123456"},
                                38,
                                "Password Mismatch",
                                "Your password and password confirmation do not match"},
                      CheckCase{"BlanksCountAsCharacters",
                                {0, "Ada", "ada@mail.co.uk", "Riverside", "ada", "1234 ", "1234 x"},
                                39,
                                "Password Error",
                                "Your password must be at least 6 characters long"},
                      CheckCase{"BadEmail",
                                {0, "Ada", "ada at mail.co.uk", "Riverside", "ada", "123456", "123456"},
                                40,
                                "Email Error",
                                "Your email address is not valid"},
                      CheckCase{"EmailWithATrailingBlank",
                                {0, "Ada", "ada@mail.co.uk ", "Riverside", "ada", "123456", "123456"},
                                40,
                                "Email Error",
                                "Your email address is not valid"}),
    [](const auto &row) { return std::string(row.param.name); });

// A text and whether it is accepted as an address.
struct EmailCase {
    const char *name;
    const char *email;
    bool valid;
};

class EmailForm : public ::testing::TestWithParam<EmailCase>
{
};

// Calls the static check directly, so these cases need no running app or server and can cover many
// more texts than the screen tests.
TEST_P(EmailForm, IsTestedOnTheWholeText)
{
    EXPECT_EQ(Register::isValidEmail(QString::fromUtf8(GetParam().email)), GetParam().valid);
}

// The last part is accepted with two letters ("uk") and four ("INFO") and refused with one ("c")
// and six ("museum"). The line break case matters because a `$` in a Qt regular expression also
// matches just before a final line break, so the pattern has to be tied to the very end of the
// text. The two non-ASCII cases hold letters that a Unicode-aware letter class would let through.
INSTANTIATE_TEST_SUITE_P(
    Table, EmailForm,
    ::testing::Values(EmailCase{"SeveralDottedPartsEndingInTwoLetters", "ada.okafor@mail.school.co.uk", true},
                      EmailCase{"CapitalsEndingInFourLetters", "ADA_OKAFOR@EXAMPLE.INFO", true},
                      EmailCase{"PlusPercentAndHyphenBeforeTheAt", "a+b%c-d@e-f.org", true},
                      EmailCase{"SixLetterLastPart", "ada@example.museum", false},
                      EmailCase{"NoDotAfterTheAt", "ada@examplecom", false},
                      EmailCase{"TwoAtSigns", "ada@home@example.com", false},
                      EmailCase{"ABlankInside", "ada okafor@example.com", false},
                      EmailCase{"DigitInTheLastPart", "ada@example.c0m", false},
                      EmailCase{"NothingBeforeTheLastDot", "ada@.com", false},
                      EmailCase{"NothingBeforeTheAt", "@example.com", false},
                      EmailCase{"OneLetterLastPart", "ada@example.c", false},
                      EmailCase{"LeadingBlank", " ada@example.com", false},
                      EmailCase{"TrailingLineBreak", "ada@example.com\n", false},
                      EmailCase{"NonAsciiLetter", "zo\u00eb@example.com", false},
                      EmailCase{"NonAsciiLastPart", "zoe@example.c\u00f6m", false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(RegisterScreen, AnAcceptedFormReturnsToTheLoginWithTheNewName)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    send(form, complete.username);
    // Read straight after the press, without waiting: the label and the controller's user name
    // change when the form is sent, not when the reply arrives.
    EXPECT_EQ(form->mainButton()->getText(), Register::CONNECTING_LABEL);
    EXPECT_EQ(controller()->userName(), QStringLiteral("ada2024"));

    // The accepted reply leaves the registration screen, so from here on the test looks at the
    // login view and no longer at the form.
    Login *login = waitForView<Login>();
    ASSERT_TRUE(login);
    const auto sent = posts(QStringLiteral("registerNewUser4.php"));
    ASSERT_EQ(sent.size(), 1);
    // A list of pairs and not a map, so the order of the posted fields is compared as well as
    // their values.
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("role"), QStringLiteral("Student")},
        {QStringLiteral("name"), QStringLiteral("Ada Okafor")},
        {QStringLiteral("email"), QStringLiteral("ada.okafor@mail.school.co.uk")},
        {QStringLiteral("school"), QStringLiteral("Riverside High")},
        {QStringLiteral("username"), QStringLiteral("ada2024")},
        {QStringLiteral("pass"), QStringLiteral("rivers&hills 1")}};
    // Compares the first six fields; whatever the request carries after them is left open. The
    // confirmation is not among the six, since it serves the check on the screen.
    EXPECT_EQ(sent[0].form.mid(0, 6), expected);

    const platform::DialogRequest *welcome = dialogs->openDialog(HTTPService::REG_SUCCESS_DIALOG);
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->message.startsWith(QStringLiteral("Greetings Ada Okafor, you are now a member")));
    EXPECT_EQ(app->navigator(0)->length(), 2) << "one pop, back to the login screen";
    // Waited for, since the name may be filled in after the view has appeared.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return login->userNameField()->text() == QStringLiteral("ada2024"); }));
    EXPECT_TRUE(login->passwordField()->text().isEmpty());
    EXPECT_EQ(login->shownInfo(), Login::Info::Start);
    // Registering is not logging in: no member profile is stored, and the password field above is
    // empty, so the user still has to enter it.
    EXPECT_TRUE(files().readData(PellitonHomeView::MEMBER_PROFILE_FILENAME).isEmpty());
}

TEST_F(RegisterScreen, AnErrorReplyKeepsTheFormForAnotherPress)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    send(form, "takenname");
    // The lookup is repeated after the wait, because the condition only reports that the dialog is
    // there and does not hand it over.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return dialogs->openDialog(HTTPService::REG_ERROR_DIALOG) != nullptr; }));
    const platform::DialogRequest *error = dialogs->openDialog(HTTPService::REG_ERROR_DIALOG);
    EXPECT_EQ(error->title, QStringLiteral("Subscription Error"));
    EXPECT_FALSE(error->message.isEmpty());
    EXPECT_EQ(form->mainButton()->getText(), Register::REGISTER_LABEL);
    EXPECT_EQ(form->fields()[3]->text(), QStringLiteral("takenname"));
    // The passwords stay too, so the next press passes all the checks without any typing.
    EXPECT_EQ(form->fields()[5]->text(), QStringLiteral("rivers&hills 1"));
    EXPECT_EQ(form->roleSelection(), QStringLiteral("Student"));
    EXPECT_EQ(controller()->userName(), QStringLiteral("takenname")) << "offered again on the login screen";
    EXPECT_EQ(activeView(), form);

    press(form->mainButton());
    // Two posts, counting from the log that send() cleared: the one sent there and the one from
    // this second press.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("registerNewUser4.php")).size() == 2; }));
    EXPECT_EQ(dialogs->openDialog(HTTPService::REG_ERROR_DIALOG)->message,
              QStringLiteral("Sorry, that user name is already taken. Please choose another one."));

    // Back on the login screen, the name typed here is offered.
    click(form->backButton());
    Login *login = waitForView<Login>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("takenname"));
}

// A reply that is neither success nor error opens no way on: the label stays at connecting and the
// view stays. The button must still work in that state, or the user would be stuck with a filled
// form.
TEST_F(RegisterScreen, AReplyOfAnotherCodeLeavesTheFormWaitingForAnotherPress)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    send(form, "oddcode");
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("registerNewUser4.php")).size() == 1; }));
    settle();
    // Gives the reply time to have an effect, so that the unchanged label means it was ignored and
    // not that it was still on its way.
    QTest::qWait(100);
    EXPECT_EQ(form->mainButton()->getText(), Register::CONNECTING_LABEL);
    EXPECT_EQ(activeView(), form);
    press(form->mainButton());
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("registerNewUser4.php")).size() == 2; }));
}

TEST_F(RegisterScreen, TurningWhileWaitingShowsRegisterAgain)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    // Three seconds keep the reply away while the window turns, so the label below can only have
    // been reset by the turn.
    server.setFault(QStringLiteral("registerNewUser4.php"), Fault::Delay, 3000);
    fill(form, complete);
    press(form->mainButton());
    EXPECT_EQ(form->mainButton()->getText(), Register::CONNECTING_LABEL);
    app->resize(480, 320);
    // No wait stands between the resize and this line, so the label has to be reset while the
    // resize is handled.
    EXPECT_EQ(form->mainButton()->getText(), Register::REGISTER_LABEL);
    EXPECT_EQ(form->fields()[0]->text(), QStringLiteral("Ada Okafor")) << "the form keeps what was typed";
    EXPECT_EQ(form->roleSelection(), QStringLiteral("Student"));
}

// Both presses send a request, as the button is not locked while connecting. The first success
// starts the pop and the second one arrives during it; it may show its dialog but must not pop
// again.
TEST_F(RegisterScreen, TwoAcceptedRepliesLeaveByOnePop)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    // Both replies arrive while the slide back to the login screen is still running.
    platform::ViewNavigator::setTransitionDuration(600);
    // The 300 ms leave time for the second press before the first reply, and the 600 ms slide is
    // long enough for the second reply to fall inside it.
    server.setFault(QStringLiteral("registerNewUser4.php"), Fault::Delay, 300);
    fill(form, complete);
    press(form->mainButton());
    press(form->mainButton());
    ASSERT_TRUE(testsupport::waitFor([&] { return shownCount(HTTPService::REG_SUCCESS_DIALOG) == 2; }));
    ASSERT_TRUE(testsupport::waitFor([&] { return !app->navigator(0)->isTransitioning(); }));
    // Longer than one slide of 600 ms, so a second pop started late would be finished by now and
    // seen below as a length of 1 instead of 2.
    QTest::qWait(700);
    EXPECT_TRUE(qobject_cast<Login *>(activeView()));
    EXPECT_EQ(app->navigator(0)->length(), 2);
}

// The connection is cut without a reply. The form has to become usable again, with its label reset
// and its texts kept, as after an error reply.
TEST_F(RegisterScreen, ADroppedConnectionShowsTheConnectionError)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    server.setFault(QStringLiteral("registerNewUser4.php"), Fault::Drop);
    fill(form, complete);
    press(form->mainButton());
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG) != nullptr; }));
    const platform::DialogRequest *dialog = dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG);
    EXPECT_EQ(dialog->title, QStringLiteral("Connection error"));
    EXPECT_EQ(dialog->message, HTTPService::CONNECTION_ERROR_MESSAGE);
    // This dialog names its button, unlike those of the form checks, whose list of buttons is
    // empty.
    EXPECT_EQ(dialog->buttons, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(form->mainButton()->getText(), Register::REGISTER_LABEL);
    EXPECT_EQ(form->fields()[0]->text(), QStringLiteral("Ada Okafor"));
}

TEST_F(RegisterScreen, KeysWalkTheFieldsInOrder)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    const QList<QLineEdit *> fields = form->fields();
    fields[0]->setFocus();
    // Return, Tab and the keypad's Enter are mixed to show that each of them moves on by one
    // field. Five keys lead from field 0 to field 5.
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Return};
    for (int i = 0; i < 5; ++i) {
        // Fatal, since after one wrong step the remaining keys would go to fields without focus
        // and only add confusing failures. The index in the message tells which step broke.
        ASSERT_EQ(app->focusWidget(), fields[i]) << i;
        QTest::keyClick(fields[i], keys[i]);
    }
    EXPECT_EQ(app->focusWidget(), fields[5]);
    QTest::keyClick(fields[5], Qt::Key_Return);
    EXPECT_NE(app->focusWidget(), fields[5]) << "Enter closes the keyboard";
}

// Clicks "Parent" twice, because a bar of plain toggle buttons would drop the choice at the second
// click. Another button replaces it: index 2 gives "Parent", 1 gives "Teacher", and -1 means that
// nothing is picked yet.
TEST_F(RegisterScreen, APickedRoleStaysPicked)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->roleBar()->selectedIndex(), -1);
    click(form->roleBar()->buttons().at(2));
    EXPECT_EQ(form->roleSelection(), QStringLiteral("Parent"));
    click(form->roleBar()->buttons().at(2));
    EXPECT_EQ(form->roleBar()->selectedIndex(), 2);
    EXPECT_EQ(form->roleSelection(), QStringLiteral("Parent"));
    click(form->roleBar()->buttons().at(1));
    EXPECT_EQ(form->roleSelection(), QStringLiteral("Teacher"));
}

TEST_F(RegisterScreen, TheGraphicShowsInLandscapeOnly)
{
    Register *form = openRegister(QSize(480, 320));
    ASSERT_TRUE(form);
    // isVisibleTo asks whether the graphic would show if the form did, so the answer does not
    // depend on the state of the widgets around the form.
    EXPECT_TRUE(form->connectedGraphic()->isVisibleTo(form));
    app->resize(320, 480);
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->connectedGraphic()->isVisibleTo(form); }));
}

// Back leaves two views on the stack and opening the registration again makes three. Home then
// makes four: it pushes a new home view and does not unwind to the old one.
TEST_F(RegisterScreen, BackPopsAndHomeOpensANewHome)
{
    Register *form = openRegister();
    ASSERT_TRUE(form);
    click(form->backButton());
    ASSERT_TRUE(waitForView<Login>());
    click(waitForView<Login>()->infoText());
    // Taken anew, because the first registration view was popped and its pointer must not be used
    // any more.
    form = waitForView<Register>();
    ASSERT_TRUE(form);
    click(form->homeButton());
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && !app->navigator(0)->isTransitioning(); }));
    EXPECT_EQ(app->navigator(0)->length(), 4);
}

} // namespace

namespace {

// A window size and the name its test gets.
struct Screen {
    const char *name;
    QSize size;
};

class FormLayout : public RegisterScreen, public ::testing::WithParamInterface<Screen>
{
protected:
    // The layout values as the screens compute them for the stage.
    DashBoardOrientationValues values() const
    {
        DashBoardOrientationValues v;
        const QSize s = GetParam().size;
        HomeScreenOrientationValues::stageResized(s.width(), s.height(), &v);
        // Set after stageResized so that this value is the one that stays. It is (320 + 480) / 800
        // = 1.0 for both small sizes and (1024 + 768) / 800 = 2.24 for the tablet.
        v.scaleFactorAverage = (s.width() + s.height()) / 800.0;
        return v;
    }
};

// Compares the widgets of both screens with values computed apart from them, first on the
// registration and then, after a click on back, on the login of the same run.
TEST_P(FormLayout, BothFormsFollowTheirLayoutValues)
{
    Register *form = openRegister(GetParam().size);
    ASSERT_TRUE(form);
    const DashBoardOrientationValues v = values();
    // Widget heights are whole pixels, so the computed height is cut to an int before it is
    // compared.
    const int fieldHeight = int(v.textFieldHeight());
    // The role bar is laid out like one more text field, so it goes through the same size checks.
    QList<QWidget *> rows{form->roleBar()};
    for (QLineEdit *field : form->fields())
        rows << field;
    for (QWidget *row : rows) {
        EXPECT_EQ(row->width(), v.textFieldWidth()) << qPrintable(row->objectName());
        EXPECT_EQ(row->height(), fieldHeight) << qPrintable(row->objectName());
    }
    EXPECT_EQ(form->column()->height(), v.registerScrollerHeight());
    EXPECT_EQ(form->column()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(int(form->mainButton()->backGroundWidth()), v.registerButWidth());
    EXPECT_EQ(form->connectedGraphic()->isVisibleTo(form), v.connectedVisibility());
    // The shown size is fractional, hence a tolerance. The width is checked here and the height on
    // the login screen, both through connectIconSize.
    EXPECT_NEAR(form->connectedGraphic()->shownWidth(), v.connectIconSize(assets::connected::VIEW_WIDTH),
                0.01);

    click(form->backButton());
    Login *login = waitForView<Login>();
    ASSERT_TRUE(login);
    const QWidget *group = login->findChild<QWidget *>(QStringLiteral("componentsGroup"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->y(), v.componentsGroupY(0));
    EXPECT_EQ(login->userNameField()->geometry(), QRect(0, 0, v.textFieldWidth(), fieldHeight));
    // The password field starts one field height and one gap below the name field, which sits at
    // the origin of its parent.
    EXPECT_EQ(login->passwordField()->geometry(),
              QRect(0, fieldHeight + int(v.textFieldGap()), v.textFieldWidth(), fieldHeight));
    EXPECT_EQ(int(login->mainButton()->backGroundWidth()), v.butWidth());
    EXPECT_NEAR(login->connectedGraphic()->shownHeight(), v.connectIconSize(assets::connected::VIEW_HEIGHT),
                0.01);
    // Expected at every size, whereas the registration shows its graphic by connectedVisibility.
    EXPECT_TRUE(login->connectedGraphic()->isVisibleTo(login));
    // The fields stand beside the notepad in landscape and below the text in portrait.
    const QRect text = login->infoText()->geometry();
    if (Constants::ORIENTATION == Constants::LANDSCAPE)
        EXPECT_GT(group->x(), text.right());
    else
        EXPECT_GT(group->y(), text.bottom());
    // The button must end inside the screen; the extra pixel leaves room for rounding.
    EXPECT_LE(login->mainButton()->y() + login->mainButton()->backGroundHeight(), login->height() + 1);
}

// Two sizes with the same scale but different orientation, and a larger landscape one that shows
// whether the sizes really scale.
INSTANTIATE_TEST_SUITE_P(Table, FormLayout,
                         ::testing::Values(Screen{"portrait", QSize(320, 480)},
                                           Screen{"landscape", QSize(480, 320)},
                                           Screen{"tabletLandscape", QSize(1024, 768)}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
