// Replies that never end, drip in, or redirect elsewhere: every kind of request fails on the
// connection-error path, stores nothing and sends nothing to another host.
#include "GatewayFixture.h"

#include "model/DataPersistence.h"
#include "platform/remoting/SafeRequest.h"
#include "platform/storage/PrivateStorage.h"
#include "views/PellitonHomeView.h"

namespace {

using standin::Fault;

struct HostileCase {
    const char *name;
    Fault fault;
    int delayMs;            // the drip's interval
    int deadlineMs;         // 0: the documented deadline
    bool elsewhere = false; // the redirect goes to the other host
};

// Two servers take part: the fixture's own server plays the faulty gateway, and otherHost only
// records. A request in otherHost's list would therefore mean that a redirect was followed to
// another host. The three counters tell a reported failure apart from a delivered result.
class HostileTransport : public GatewayFixture, public ::testing::WithParamInterface<HostileCase>
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        // A second loopback address gives a different host without leaving the machine, and port 0
        // lets the system pick a free port.
        ASSERT_TRUE(otherHost.listen(0, QHostAddress(QStringLiteral("127.0.0.2"))));
        platform::remoting::ReplyLimits limits;
        // Zero leaves the default deadline of ReplyLimits in place; SlowDrip replaces it with 1500
        // ms so that the test ends quickly.
        if (GetParam().deadlineMs > 0)
            limits.deadlineMs = GetParam().deadlineMs;
        service->setReplyLimits(limits);
        service->addEventListener(HTTPService::SHOW_CONNECTION_ERROR, &screen,
                                  [this](const platform::Event &) { ++webFailures; });
        service->addEventListener(HTTPService::MEMBER_PROFILE, &screen,
                                  [this](const platform::Event &) { ++profiles; });
        service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen,
                                  [this](const platform::Event &) { ++populated; });
    }

    void arm(const QString &target, const QString &path)
    {
        server.setRedirectLocation(otherHost.rootUrl() + path);
        server.setFault(target, GetParam().fault, GetParam().delayMs);
    }

    bool waitUntil(const std::function<bool()> &done)
    {
        // Long enough for a documented 16 MiB to flow over loopback, short of the 120 s deadline.
        return testsupport::waitFor(done, 60000);
    }

    standin::StandinServer otherHost;
    int webFailures = 0;
    int profiles = 0;
    int populated = 0;
};

TEST_P(HostileTransport, SectionsCallShowsTheConnectionErrorAndKeepsTheStoredList)
{
    // The same list is put in storage and in the controller, because a failed call must leave both
    // alone. The file's raw bytes are kept as well, so a rewrite that still decodes to an equal
    // list but is stored differently would show up.
    const QVariantList kept{QVariantMap{{QStringLiteral("SECTION"), QStringLiteral("Kept")}}};
    DataPersistence &files = *controller->dataPersistence();
    files.saveData(kept, PellitonHomeView::CATEGORIES_FILENAME);
    const std::optional<QByteArray> keptBytes =
        platform::PrivateStorage::read(PellitonHomeView::CATEGORIES_FILENAME);
    controller->setSectionsData(kept);
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    arm(QStringLiteral("getSectionsByBoard"), standin::StandinServer::GATEWAY_PATH);

    service->actuallyMakeSectionsCall();
    // A failed gateway call is awaited through its dialog here, whereas the login test below waits
    // for the event counted in webFailures.
    ASSERT_TRUE(waitUntil([&] { return !dialogs->shown.isEmpty(); }));

    expectConnectionErrorDialog(*dialogs);
    EXPECT_EQ(populated, 0);
    EXPECT_EQ(controller->sectionsData(), kept);
    EXPECT_EQ(platform::PrivateStorage::read(PellitonHomeView::CATEGORIES_FILENAME), keptBytes);
    // Nothing in this test writes the update file, so an empty read shows that the failed call did
    // not record itself as an update.
    EXPECT_TRUE(files.readData(PellitonHomeView::CATEGORIES_UPDATE_FILENAME).isEmpty());
    EXPECT_TRUE(otherHost.requests().isEmpty());
}

TEST_P(HostileTransport, LoginPostFailsAndNeitherThePasswordNorAProfileGoesAnywhere)
{
    arm(QStringLiteral("getWooSubscriptions.php"), QStringLiteral("/getWooSubscriptions.php"));

    // The password holds a plus, an ampersand, an equals sign, a percent sign, a space and a
    // non-ASCII letter, which all need escaping in a form body.
    service->authenticateUser(QStringLiteral("student1"), QStringLiteral("Revise+Pass&1=%\u00e9 ok"));
    ASSERT_TRUE(waitUntil([&] { return webFailures > 0; }));

    // The wait ends at the first failure, so a value of 1 shows that no second report came along
    // with it.
    EXPECT_EQ(webFailures, 1);
    EXPECT_EQ(profiles, 0);
    EXPECT_TRUE(controller->dataPersistence()->readData(PellitonHomeView::MEMBER_PROFILE_FILENAME).isEmpty());
    EXPECT_TRUE(credentials->entries.isEmpty());
    EXPECT_TRUE(otherHost.requests().isEmpty());
}

// EndlessBody and RedirectToAnotherHost keep the default deadline of 120 s, which is longer than
// the 60 s wait, so something other than the deadline has to end them. SlowDrip at one byte per
// 100 ms gets about 15 bytes through before its 1500 ms are up.
INSTANTIATE_TEST_SUITE_P(
    Replies, HostileTransport,
    ::testing::Values(HostileCase{"EndlessBody", Fault::Endless, 0, 0},
                      // one byte every 100 ms never trips the 3 s idle time-out; the deadline ends it
                      HostileCase{"SlowDrip", Fault::Drip, 100, 1500},
                      HostileCase{"RedirectToAnotherHost", Fault::Redirect, 0, 0, true}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(GatewayFixture, RedirectWithinTheSameOriginIsFollowed)
{
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    // Only the query differs from the gateway's own address, so scheme, host and port stay the
    // same and the redirect may be followed.
    server.setRedirectLocation(server.gatewayUrl() + QStringLiteral("?moved"));
    server.setFault(QStringLiteral("getSectionsByBoard"), Fault::Redirect);
    bool populated = false;
    service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen,
                              [&](const platform::Event &) { populated = true; });

    service->actuallyMakeSectionsCall();
    ASSERT_TRUE(testsupport::waitFor([&] { return populated; }));

    EXPECT_TRUE(dialogs->shown.isEmpty());
    // The rows are those of the chosen board, so the board argument must have reached the server
    // despite the redirect.
    EXPECT_EQ(controller->sectionsData(), server.sectionRows(QStringLiteral("AQA")));
    // The redirected POST carried its call again.
    EXPECT_EQ(server.requestsOfKind(QStringLiteral("gateway")).size(), 2);
}

struct OriginCase {
    const char *name;
    const char *from;
    const char *to;
    bool same;
};

class Origins : public ::testing::TestWithParam<OriginCase>
{
};

TEST_P(Origins, CompareSchemeHostAndPort)
{
    EXPECT_EQ(platform::remoting::sameOrigin(QUrl(QString::fromLatin1(GetParam().from)),
                                             QUrl(QString::fromLatin1(GetParam().to))),
              GetParam().same);
}

// The https default port is 443, so leaving it out or writing it gives the same origin, and host
// names compare without regard to case. DownToHttp keeps the host but changes the scheme.
// LoopbackNeighbour keeps scheme and port 5 and differs only in the address, as the two servers of
// the transport tests do in theirs.
INSTANTIATE_TEST_SUITE_P(
    Urls, Origins,
    ::testing::Values(OriginCase{"OtherPath", "https://a.example/x", "https://a.example/y?z", true},
                      OriginCase{"DefaultPortSpelledOut", "https://a.example/x", "https://a.example:443/y",
                                 true},
                      OriginCase{"HostCase", "https://A.example/x", "https://a.example/x", true},
                      OriginCase{"OtherHost", "https://a.example/x", "https://b.example/x", false},
                      OriginCase{"OtherPort", "http://127.0.0.1:80/x", "http://127.0.0.1:81/x", false},
                      OriginCase{"DownToHttp", "https://a.example/x", "http://a.example/x", false},
                      OriginCase{"LoopbackNeighbour", "http://127.0.0.1:5/x", "http://127.0.0.2:5/x", false}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
