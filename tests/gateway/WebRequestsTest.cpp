// Login, registration, last-use report and the assignments request against the stand-in.
#include "GatewayFixture.h"

#include "model/DataPersistence.h"
#include "model/UserProfile.h"
#include "views/PellitonHomeView.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

// Takes, while it lives, the addresses that Qt would hand to the desktop's opener.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }

    const QStringList schemes = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                 QStringLiteral("mailto")};
    QList<QUrl> opened;
};

namespace {

using platform::credentials::CredentialStore;
using standin::Fault;

// The plus, ampersand, equals sign, percent sign, accented letter and space all change meaning or
// form in a url-encoded body. The password therefore reaches the server unchanged only if each one
// is escaped.
const QString STUDENT_PASSWORD = QStringLiteral("Revise+Pass&1=%\u00e9 ok");

// Qt takes a plain function as message handler, which cannot carry state, so the lines are
// gathered in a variable at namespace level.
QStringList captured;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

// Base of the suites below. It notes the type of each announced service event in order of arrival,
// and reads back what the service left in the profile file and the credential store. Tests compare
// the whole event list, so an extra or wrong event fails them as well as a missing one.
class WebRequests : public GatewayFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the loop registers its listeners on the
        // service object.
        GatewayFixture::SetUp();
        for (const QString &type :
             {HTTPService::MEMBER_PROFILE, HTTPService::REG_SUCCESS, HTTPService::REG_ERROR,
              HTTPService::ASSIGNMENT_DETAILS, HTTPService::SHOW_CONNECTION_ERROR})
            service->addEventListener(type, &screen,
                                      [this](const platform::Event &e) { events << e.type(); });
    }

    // Returns as soon as at least n events are in, or false when the wait runs out. More may have
    // come, which is why callers go on to compare the list itself.
    bool waitForEvents(int n)
    {
        return testsupport::waitFor([&] { return events.size() >= n; });
    }
    // Waits for the stand-in to have answered `n` requests of `kind`, then a moment for replies.
    bool waitForRequests(const QString &kind, int n)
    {
        return testsupport::waitFor([&] { return server.requestsOfKind(kind).size() >= n; });
    }

    // Gives a profile only when the file holds exactly one entry and that entry converts to a
    // UserProfile. An absent, empty or longer list counts as nothing stored.
    std::optional<UserProfile> storedProfile() const
    {
        const QVariantList list =
            controller->dataPersistence()->readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
        if (list.size() != 1 || !list[0].canConvert<UserProfile>())
            return std::nullopt;
        return list[0].value<UserProfile>();
    }

    // Looks for the entry before decoding it, so an empty result means that no pair was ever
    // written, not that one failed to decode.
    std::optional<platform::credentials::Credentials> storedCredentials() const
    {
        if (!credentials->entries.contains(CredentialStore::ENTRY))
            return std::nullopt;
        return CredentialStore::deserialise(credentials->entries.value(CredentialStore::ENTRY));
    }

    // The stored order is first name, class code, user name, which differs from the order of the
    // parameters.
    void storeLink(const QString &user, const QString &code)
    {
        controller->dataPersistence()->saveData({QStringLiteral("Ada"), code, user},
                                                QStringLiteral("ZZISH_CREDENTIALS"));
    }

    QStringList events;
};

struct LoginCase {
    const char *name;
    const char *username;
    QString password;
    bool registered;
    const char *firstName;
    const char *lastName;
};

class Login : public WebRequests, public ::testing::WithParamInterface<LoginCase>
{
};

TEST_P(Login, ReplyIsStoredWithTheRequestsPairAndAnnounced)
{
    const LoginCase &c = GetParam();
    // The list outlives each case, so lines from an earlier row are dropped first.
    captured.clear();
    // The handler is in place before the request starts and is put back before the first
    // assertion. The outcome of the wait is kept in a variable for this reason: a failing ASSERT
    // returns at once and would leave the handler installed.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    service->authenticateUser(QString::fromUtf8(c.username), c.password);
    const bool done = waitForEvents(1);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(done);

    // A refused login is announced with the same event as an accepted one. Listeners have to look
    // at the registered flag of the stored profile to tell them apart.
    EXPECT_EQ(events, QStringList{HTTPService::MEMBER_PROFILE});
    const auto profile = storedProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->username(), QString::fromUtf8(c.username));
    EXPECT_EQ(profile->registered(), c.registered);
    EXPECT_EQ(profile->firstName(), QString::fromUtf8(c.firstName));
    EXPECT_EQ(profile->lastName(), QString::fromUtf8(c.lastName));
    EXPECT_TRUE(profile->email().isEmpty());
    // The stored pair must be the one typed in, also for the refused row, where the password kept
    // is "wrong".
    const auto pair = storedCredentials();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->username, QString::fromUtf8(c.username));
    EXPECT_EQ(pair->password, c.password);

    const auto posts = server.requestsOfKind(QStringLiteral("web"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, QStringLiteral("getWooSubscriptions.php"));
    EXPECT_EQ(posts[0].formValue(QStringLiteral("username")), QString::fromUtf8(c.username));
    EXPECT_EQ(posts[0].formValue(QStringLiteral("password")), c.password);
    EXPECT_EQ(posts[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // None of the messages logged while the request ran may contain the password in readable form.
    for (const QString &line : captured)
        EXPECT_FALSE(line.contains(c.password)) << "logged: " << line.toStdString();
}

// The two accepted rows differ in the shape of the reply, yet must end in the same kind of
// profile. The refused row keeps its user name but has empty names and is not registered.
INSTANTIATE_TEST_SUITE_P(Replies, Login,
                         ::testing::Values(LoginCase{"NewerFormWithEncodedPassword", "student1",
                                                     STUDENT_PASSWORD, true, "Ada", "Okafor"},
                                           LoginCase{"OlderListForm", "oldform", QStringLiteral("rivers2014"),
                                                     true, "Tom", "Briggs"},
                                           LoginCase{"Refusal", "student1", QStringLiteral("wrong"), false,
                                                     "", ""}),
                         [](const auto &row) { return std::string(row.param.name); });

struct FailedLoginCase {
    const char *name;
    const char *username;
    Fault fault;
};

class FailedLogin : public WebRequests, public ::testing::WithParamInterface<FailedLoginCase>
{
};

// A login that fails in any of these ways must leave the stored data alone: the earlier profile
// stays, no credentials are written, and the failure is told by an event without a dialog.
TEST_P(FailedLogin, ShowsConnectionErrorEventAndKeepsTheStoredProfile)
{
    // The name differs from every user name in the rows, so a profile written by the failed login
    // could not pass for this one.
    UserProfile kept;
    kept.setUsername(QStringLiteral("kept"));
    kept.setRegistered(true);
    controller->dataPersistence()->saveData({QVariant::fromValue(kept)},
                                            PellitonHomeView::MEMBER_PROFILE_FILENAME);
    // The timeout of 300 is far below the delay of 2000 set next, so in the TimedOut row the
    // client gives up before the reply is due.
    service->setIdleTimeout(300);
    server.setFault(QStringLiteral("getWooSubscriptions.php"), GetParam().fault, 2000);
    service->authenticateUser(QString::fromUtf8(GetParam().username), QStringLiteral("x"));
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{HTTPService::SHOW_CONNECTION_ERROR});
    ASSERT_TRUE(storedProfile());
    EXPECT_EQ(*storedProfile(), kept);
    EXPECT_FALSE(storedCredentials());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// The first two rows carry no fault because the server answers normally there; the content is what
// cannot be used.
INSTANTIATE_TEST_SUITE_P(Cases, FailedLogin,
                         ::testing::Values(FailedLoginCase{"NotJson", "notjson", Fault::None},
                                           FailedLoginCase{"NeitherMember", "neither", Fault::None},
                                           FailedLoginCase{"Http500", "student1", Fault::Http500},
                                           FailedLoginCase{"Dropped", "student1", Fault::Drop},
                                           FailedLoginCase{"TimedOut", "student1", Fault::Delay}),
                         [](const auto &row) { return std::string(row.param.name); });

// Two logins under way together must not mix their data: each reply has to be stored with the user
// name and password of its own request, not with those of the latest call.
TEST_F(WebRequests, OverlappingLoginsEachStoreTheirOwnPair)
{
    // The delay keeps the first request open while the second is sent, so the two really overlap.
    server.setFault(QStringLiteral("getWooSubscriptions.php"), Fault::Delay, 200);
    QList<std::pair<QString, QString>> seen; // (profile user name + first name, credential user name)
    // Both stores are read while the event is being delivered. Once the second reply is in, it has
    // replaced the first pair, and a mix-up in the first could no longer be seen.
    service->addEventListener(HTTPService::MEMBER_PROFILE, &screen, [&](const platform::Event &) {
        const auto p = storedProfile();
        const auto c = storedCredentials();
        // Nothing stored becomes an empty string, so a gap shows up as a mismatch below. A good
        // entry reads "student1:Ada" beside "student1".
        seen.append(
            {p ? p->username() + QLatin1Char(':') + p->firstName() : QString(), c ? c->username : QString()});
    });
    service->authenticateUser(QStringLiteral("student1"), STUDENT_PASSWORD);
    service->authenticateUser(QStringLiteral("oldform"), QStringLiteral("rivers2014"));
    ASSERT_TRUE(waitForEvents(2));
    ASSERT_EQ(seen.size(), 2);
    QStringList profiles;
    for (const auto &[profile, credentialUser] : seen) {
        // The part before the colon is the profile's user name: "oldform:Tom" gives "oldform",
        // which must equal the user name stored with the credentials.
        EXPECT_EQ(profile.section(QLatin1Char(':'), 0, 0), credentialUser);
        profiles << profile;
    }
    // Either reply may come first, so the order is removed before comparing.
    profiles.sort();
    EXPECT_EQ(profiles, (QStringList{QStringLiteral("oldform:Tom"), QStringLiteral("student1:Ada")}));
}

// One registration reply and what the user must see of it. The user name selects the reply code,
// and a null event marks the row in which nothing at all may happen.
struct RegistrationCase {
    const char *name;
    const char *username;
    const char *event; // nullptr: nothing announced
    int dialogId;      // -1: no dialog
    const char *title;
    QString message;
};

class Registration : public WebRequests, public ::testing::WithParamInterface<RegistrationCase>
{
};

// Has an accented letter, an apostrophe, an ampersand and markup. It must arrive at the server as
// typed and also appear unescaped in the welcome message.
const QString REG_NAME = QStringLiteral("Zo\u00eb O'Neill & <b>Co</b>");

// Checks the posted form first, which is the same for every row, and then the event and dialog
// that the row's reply code leads to.
TEST_P(Registration, ReplyCodeDecidesEventAndDialog)
{
    const RegistrationCase &c = GetParam();
    service->emailSubscribeCall(QStringLiteral("Student"), REG_NAME, QStringLiteral("zoe+geo@example.org"),
                                QStringLiteral("St Mary's = 100%"), QString::fromUtf8(c.username),
                                QStringLiteral("p@ss word&"));
    // The request has to be recorded before its form can be read by index below.
    ASSERT_TRUE(waitForRequests(QStringLiteral("web"), 1));
    // Let the reply arrive (or not announce anything) before looking.
    testsupport::waitFor([&] { return !events.isEmpty(); }, c.event ? 5000 : 300);

    const auto post = server.requestsOfKind(QStringLiteral("web"))[0];
    EXPECT_EQ(post.method, QStringLiteral("registerNewUser4.php"));
    QStringList names;
    // Only the names are gathered, in the order sent, so one comparison covers missing, surplus
    // and reordered fields.
    for (const auto &[n, v] : post.form)
        names << n;
    EXPECT_EQ(names,
              (QStringList{"role", "name", "email", "school", "username", "pass", "platform", "subject"}));
    EXPECT_EQ(post.formValue(QStringLiteral("name")), REG_NAME);
    EXPECT_EQ(post.formValue(QStringLiteral("email")), QStringLiteral("zoe+geo@example.org"));
    EXPECT_EQ(post.formValue(QStringLiteral("school")), QStringLiteral("St Mary's = 100%"));
    EXPECT_EQ(post.formValue(QStringLiteral("pass")), QStringLiteral("p@ss word&"));
    // With no Apple runtime version set, the platform falls to the Google value.
    EXPECT_EQ(post.formValue(QStringLiteral("platform")), QStringLiteral("GOOGLE_PLAY"));
    EXPECT_EQ(post.formValue(QStringLiteral("subject")), QStringLiteral("GEOGRAPHYREVISION"));

    // An unknown code is swallowed silently. The short wait above has given an unwanted event or
    // dialog its chance to appear.
    if (!c.event) {
        EXPECT_TRUE(events.isEmpty());
        EXPECT_TRUE(dialogs->shown.isEmpty());
        return;
    }
    EXPECT_EQ(events, QStringList{QString::fromUtf8(c.event)});
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].id, c.dialogId);
    EXPECT_EQ(dialogs->shown[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(dialogs->shown[0].message, c.message);
    // The service asks for no buttons of its own on either dialog.
    EXPECT_TRUE(dialogs->shown[0].buttons.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Registration,
    ::testing::Values(
        RegistrationCase{
            "Accepted", "newmember", "REG_SUCCESS", 69, "Welcome to the community!",
            QStringLiteral("Greetings ") + REG_NAME +
                QStringLiteral(", you are now a member of Pelliton, you will receive an email "
                               "confirmation with your details. Please login and start revising!")},
        RegistrationCase{
            "Refused", "takenname", "REG_ERROR", 68, "Subscription Error",
            QStringLiteral("Sorry, that user name is already taken. Please choose another one.")},
        RegistrationCase{"OtherCode", "oddcode", nullptr, -1, "", QString()}),
    [](const auto &row) { return std::string(row.param.name); });

QString repeatedTo(const QString &piece, qsizetype size)
{
    QString out;
    while (out.size() < size)
        out += piece;
    return out.left(size);
}

const QString LONG_REFUSAL =
    repeatedTo(QStringLiteral("Sorry, <b>that</b> name is taken. "), 2 * 1024 * 1024);
const QString LONG_NAME = repeatedTo(QStringLiteral("<b>Ann</b><img src='x.png'> "), 200 * 1024);
const QString LINK_REFUSAL = QStringLiteral("<a href='file:///etc/passwd'>here</a>");

// A registration reply and the message that its dialog shows.
struct ReplyCase {
    const char *name;
    QByteArray reply;
    int dialogId;
    QString message;
    friend void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.name; }
};

const ReplyCase LINK_REPLY{"refusalWithALink", "XXX3" + LINK_REFUSAL.toUtf8(), 68, LINK_REFUSAL};
const ReplyCase LONG_REFUSAL_REPLY{"refusalOf2MB", "XXX3" + LONG_REFUSAL.toUtf8(), 68,
                                   LONG_REFUSAL.left(1000)};
const ReplyCase LONG_NAME_REPLY{
    "greetingOfA200KBName", "XXX2" + LONG_NAME.toUtf8(), 69,
    QStringLiteral("Greetings ") + LONG_NAME.left(200) +
        QStringLiteral(", you are now a member of Pelliton, you will receive an email confirmation with your "
                       "details. Please login and start revising!")};

class RegistrationReply : public WebRequests, public ::testing::WithParamInterface<ReplyCase>
{
protected:
    void answerAndRegister(const QByteArray &reply)
    {
        server.setReplyOverride(QStringLiteral("registerNewUser4.php"), reply);
        service->emailSubscribeCall(QStringLiteral("Student"), QStringLiteral("Ann"),
                                    QStringLiteral("ann@example.org"), QStringLiteral("S"),
                                    QStringLiteral("ann"), QStringLiteral("pw"));
    }
};

// A long text from the web site is cut to its bound before the dialog gets it.
TEST_P(RegistrationReply, TheDialogGetsTheTextCutToItsBound)
{
    const ReplyCase &c = GetParam();
    answerAndRegister(c.reply);
    ASSERT_TRUE(waitForEvents(1));
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].id, c.dialogId);
    EXPECT_EQ(dialogs->shown[0].message.size(), c.message.size());
    EXPECT_TRUE(dialogs->shown[0].message == c.message);
}

INSTANTIATE_TEST_SUITE_P(Replies, RegistrationReply, ::testing::Values(LONG_REFUSAL_REPLY, LONG_NAME_REPLY),
                         [](const auto &row) { return std::string(row.param.name); });

class DesktopRegistrationReply : public RegistrationReply
{
protected:
    void TearDown() override
    {
        platform::Dialogs::instance()->dismiss(GetParam().dialogId);
        RegistrationReply::TearDown();
    }
};

// Through the desktop's own dialog: a real message box shows the reply's characters as they came
// (cut to their bound), as a plain label of that text looks, and a click where markup would make
// a link opens nothing.
TEST_P(DesktopRegistrationReply, ShowsItsCharactersAndOpensNoLink)
{
    const ReplyCase &c = GetParam();
    platform::Dialogs::instance()->setBackend(std::make_unique<platform::DesktopDialogBackend>());
    UrlCatcher catcher;
    answerAndRegister(c.reply);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w);
                b && b->isVisible() && b->property("pellitonDialogId").toInt() == c.dialogId)
                box = b;
        return box != nullptr;
    }));
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(label, nullptr);
    testsupport::saveShot(box->grab().toImage(), QStringLiteral("dialog-") + QLatin1String(c.name));
    EXPECT_TRUE(label->text() == c.message);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->openExternalLinks());

    QLabel plain(label->parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(label->wordWrap());
    plain.setAlignment(label->alignment());
    plain.setIndent(label->indent());
    plain.setMargin(label->margin());
    plain.setContentsMargins(label->contentsMargins());
    plain.setTextInteractionFlags(label->textInteractionFlags());
    plain.setFont(label->font());
    plain.setText(c.message);
    plain.setGeometry(label->geometry());
    EXPECT_EQ(label->grab().toImage(), plain.grab().toImage());

    QSignalSpy activated(label, &QLabel::linkActivated);
    const QPoint onLink = label->contentsRect().topLeft() +
                          QPoint(std::max(0, label->indent()) + 3, label->fontMetrics().height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, {}, onLink);
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.opened.isEmpty()) << catcher.opened.value(0).toString().toStdString();
    EXPECT_TRUE(activated.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replies, DesktopRegistrationReply,
                         ::testing::Values(LINK_REPLY, LONG_REFUSAL_REPLY, LONG_NAME_REPLY),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(WebRequests, RegistrationOnAnAppleDeviceSendsApple)
{
    // The version string decides the platform field: "IOS 17.2" turns the usual GOOGLE_PLAY into
    // APPLE.
    Constants::setRuntimeVersion(QStringLiteral("IOS 17.2"));
    service->emailSubscribeCall(QStringLiteral("Teacher"), QStringLiteral("T"),
                                QStringLiteral("t@example.org"), QStringLiteral("S"),
                                QStringLiteral("newteacher"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForEvents(1));
    // The version is static and would outlast this test, so it is cleared as soon as the request
    // is through.
    Constants::setRuntimeVersion(QString());
    EXPECT_EQ(server.requestsOfKind(QStringLiteral("web"))[0].formValue(QStringLiteral("platform")),
              QStringLiteral("APPLE"));
}

TEST_F(WebRequests, FailedRegistrationShowsConnectionErrorEvent)
{
    // The server answers with an error status, so there is no reply code to read. The failure must
    // come out as the connection event and not as the registration error dialog.
    server.setFault(QStringLiteral("registerNewUser4.php"), Fault::Http500);
    service->emailSubscribeCall(QStringLiteral("Parent"), QStringLiteral("P"),
                                QStringLiteral("p@example.org"), QStringLiteral("S"),
                                QStringLiteral("parent1"), QStringLiteral("pw"));
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{HTTPService::SHOW_CONNECTION_ERROR});
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(WebRequests, LastUsePostCarriesEmailPlatformAndSubject)
{
    service->updateLastUseDate(QStringLiteral("ada+rivers@example.org"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("web"), 1));
    // No event is expected here, so the result of the wait is ignored. It ends early if one does
    // come and otherwise allows 300 ms for it.
    testsupport::waitFor([&] { return !events.isEmpty(); }, 300);
    const auto post = server.requestsOfKind(QStringLiteral("web"))[0];
    EXPECT_EQ(post.method, QStringLiteral("updateUserDate.php"));
    // Compares the complete form, order included. The plus in the address must not come back as a
    // space.
    EXPECT_EQ(post.form, (QList<std::pair<QString, QString>>{{"email", "ada+rivers@example.org"},
                                                             {"platform", "GOOGLE_PLAY"},
                                                             {"subject", "GEOGRAPHYREVISION"}}));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(WebRequests, StagingPostsGoBelowTheStagingRoot)
{
    Constants::STAGING = true;
    service->updateLastUseDate(QStringLiteral("a@example.org"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("file"), 1));
    EXPECT_EQ(server.requestsOfKind(QStringLiteral("file"))[0].path,
              QStringLiteral("/staging/updateUserDate.php"));
}

// The staging switch together with the address and content type it must lead to.
struct AssignmentsCase {
    const char *name;
    bool staging;
    const char *path;
    const char *contentType;
};

class Assignments : public WebRequests, public ::testing::WithParamInterface<AssignmentsCase>
{
};

TEST_P(Assignments, GetCarriesTheHeadersInOrderAndStoresTheReply)
{
    Constants::STAGING = GetParam().staging;
    // The key is looked up by service name inside the "zzishKeys" map. It is stored before the
    // request, as is the class link, whose user name and code become parts of the path.
    EditionSettings::setValue(QStringLiteral("zzishKeys"),
                              QVariantMap{{Constants::SERVICE, server.zzishKey()}});
    storeLink(QStringLiteral("student1"), QStringLiteral("GEO123"));
    service->getAssignments();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{HTTPService::ASSIGNMENT_DETAILS});

    const auto gets = server.requestsOfKind(QStringLiteral("zzish"));
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets[0].httpMethod, QByteArray("GET"));
    EXPECT_EQ(gets[0].path, QString::fromUtf8(GetParam().path));
    EXPECT_EQ(gets[0].headers.value("content-type"), QByteArray(GetParam().contentType));
    EXPECT_EQ(gets[0].headers.value("x-api-key"), server.zzishKey().toUtf8());
    // A missing header would give index -1 and could satisfy this comparison. The two checks above
    // rule that out by matching both values first.
    EXPECT_LT(gets[0].headerOrder.indexOf("content-type"), gets[0].headerOrder.indexOf("x-api-key"));
    const QJsonArray payload =
        controller->assignmentData().toObject().value(QStringLiteral("payload")).toArray();
    ASSERT_EQ(payload.size(), 3);
    EXPECT_EQ(payload[0].toObject().value(QStringLiteral("uuid")).toString(), QStringLiteral("a-100"));
}

// Staging differs in two ways: the path gains an "api" segment, and the content type is the form
// one although a GET carries no form.
INSTANTIATE_TEST_SUITE_P(
    Roots, Assignments,
    ::testing::Values(AssignmentsCase{"Production", false,
                                      "/zzish/profiles/student1/groups/code/GEO123/assignments",
                                      "application/json"},
                      AssignmentsCase{"Staging", true,
                                      "/zzish/api/profiles/student1/groups/code/GEO123/assignments",
                                      "application/x-www-form-urlencoded"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(WebRequests, AssignmentsPathSegmentsArePercentEncoded)
{
    // The user name must stay one path segment. In "a b/c?d" the space becomes %20, the slash %2F
    // and the question mark %3F, and the hash in "X#1" becomes %23. Left as they are, the slash
    // would split the segment, and the other two marks would start a query or a fragment.
    EXPECT_EQ(HTTPService::assignmentsUrl(QStringLiteral("a b/c?d"), QStringLiteral("X#1"))
                  .toString(QUrl::FullyEncoded),
              server.rootUrl() +
                  QStringLiteral("/zzish/profiles/a%20b%2Fc%3Fd/groups/code/X%231/assignments"));
}

// The link and key flags say which preconditions are set up; the code is used only when there is a
// link.
struct FailedAssignmentsCase {
    const char *name;
    bool link;
    bool key;
    const char *code;
    Fault fault;
};

class FailedAssignments : public WebRequests, public ::testing::WithParamInterface<FailedAssignmentsCase>
{
};

// However the request fails, the assignments already held by the controller must survive, so a
// screen can go on showing the last good reply.
TEST_P(FailedAssignments, ShowConnectionErrorAndKeepTheLastReply)
{
    const FailedAssignmentsCase &c = GetParam();
    // A recognisable earlier reply, in the same shape as a real one, that the failure must not
    // replace.
    const QJsonObject kept{{QStringLiteral("payload"), QJsonArray{QStringLiteral("kept")}}};
    controller->setAssignmentData(kept);
    // Without a key an empty map is written on purpose, so that no key set earlier can be found.
    if (c.key)
        EditionSettings::setValue(QStringLiteral("zzishKeys"),
                                  QVariantMap{{Constants::SERVICE, server.zzishKey()}});
    else
        EditionSettings::setValue(QStringLiteral("zzishKeys"), QVariantMap{});
    if (c.link)
        storeLink(QStringLiteral("student1"), QString::fromUtf8(c.code));
    server.setFault(QStringLiteral("zzish"), c.fault);
    service->getAssignments();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{HTTPService::SHOW_CONNECTION_ERROR});
    EXPECT_EQ(controller->assignmentData(), QJsonValue(kept));
    if (!c.key) {
        // When no request was recorded, value(0) gives an empty record. The check thus holds both
        // for a request without the header and for none at all.
        EXPECT_FALSE(server.requestsOfKind(QStringLiteral("zzish")).value(0).headers.contains("x-api-key"));
    }
}

// Each row spoils a single thing: the link, the key, the class code, the body of the reply or its
// status.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedAssignments,
    ::testing::Values(FailedAssignmentsCase{"NoClassLink", false, true, "", Fault::None},
                      FailedAssignmentsCase{"NoKeyForTheEdition", true, false, "GEO123", Fault::None},
                      FailedAssignmentsCase{"UnknownClass", true, true, "NOPE", Fault::None},
                      FailedAssignmentsCase{"NotJson", true, true, "GEO123", Fault::Garbage},
                      FailedAssignmentsCase{"Http500", true, true, "GEO123", Fault::Http500}),
    [](const auto &row) { return std::string(row.param.name); });

// A class without assignments is a good reply, not a failure: it is announced with the normal
// details event and leaves an empty list.
TEST_F(WebRequests, EmptyPayloadIsStoredAndAnnounced)
{
    EditionSettings::setValue(QStringLiteral("zzishKeys"),
                              QVariantMap{{Constants::SERVICE, server.zzishKey()}});
    storeLink(QStringLiteral("student1"), QStringLiteral("EMPTY1"));
    service->getAssignments();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, QStringList{HTTPService::ASSIGNMENT_DETAILS});
    EXPECT_TRUE(controller->assignmentData().toObject().value(QStringLiteral("payload")).toArray().isEmpty());
}

} // namespace

#include "WebRequestsTest.moc"
