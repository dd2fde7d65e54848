// The web client's own promises, on a stand-in server: a result always comes after send(), an
// aborted request reports Cancelled at once, and an abandoned one, or one whose receiver is gone,
// reports nothing.
#include "../support/TestSupport.h"
#include "StandinServer.h"
#include "platform/remoting/WebClient.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTcpServer>

#include <memory>

namespace {

using platform::remoting::WebClient;
using platform::remoting::WebRequest;
using platform::remoting::WebResult;

// The tests share one recording list. Its size matters as much as its content, since several tests
// check that a result came once or not at all.
class WebClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(0)); }

    // A login post to the stand-in's web site.
    WebRequest loginPost() const
    {
        WebRequest request;
        request.url = QUrl(server.rootUrl() + QStringLiteral("/getWooSubscriptions.php"));
        request.post = true;
        request.body = "username=student1&password=rivers";
        // The content type marks the body as a form, whose fields the test reads back by name.
        // X-Note has no meaning of its own and shows that extra headers are passed on.
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Note", "kept"}};
        return request;
    }

    // Lets `ms` of event-loop time pass.
    static void spin(int ms)
    {
        // The condition never holds, so the wait always runs its full time while events are
        // processed.
        testsupport::waitFor([] { return false; }, ms);
    }

    standin::StandinServer server;
    WebClient client;
    QList<WebResult> results;
};

TEST_F(WebClientTest, AReplyArrivesAfterSendWithItsStatusBodyAndHeadersSent)
{
    client.send(loginPost(), nullptr, [this](const WebResult &r) { results << r; });
    // No event loop has run since send(), so a result here would mean that the handler was called
    // from inside it.
    EXPECT_TRUE(results.isEmpty());
    ASSERT_TRUE(testsupport::waitFor([this] { return !results.isEmpty(); }));
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].ok());
    EXPECT_EQ(results[0].httpStatus, 200);
    EXPECT_FALSE(results[0].body.isEmpty());
    EXPECT_TRUE(results[0].refusalReason.isEmpty());
    const QList<standin::RecordedRequest> posts = server.requestsOfKind(QStringLiteral("web"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].httpMethod, QByteArray("POST"));
    EXPECT_EQ(posts[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(posts[0].headers.value("x-note"), QByteArray("kept"));
    EXPECT_EQ(posts[0].formValue(QStringLiteral("username")), QStringLiteral("student1"));
}

TEST_F(WebClientTest, AnAbortedRequestReportsCancelledAtOnceAndOnlyOnce)
{
    server.setFault(QStringLiteral("getWooSubscriptions.php"), standin::Fault::Delay, 300);
    QObject *request = client.send(loginPost(), nullptr, [this](const WebResult &r) { results << r; });
    // Waits until the server has the request, so that the abort hits one that is really under way.
    ASSERT_TRUE(testsupport::waitFor([this] { return !server.requests().isEmpty(); }));
    WebClient::abort(request);
    // Nothing runs the event loop between the abort and this check, so the handler must have been
    // called from within abort().
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].failure, WebResult::Cancelled);
    EXPECT_TRUE(results[0].body.isEmpty());
    EXPECT_TRUE(results[0].refusalReason.isEmpty());
    // 600 ms is twice the server's delay, which gives a late reply time to show up as a second
    // result.
    spin(600);
    EXPECT_EQ(results.size(), 1);
}

TEST_F(WebClientTest, AnAbandonedRequestOrOneWhoseReceiverIsGoneReportsNothing)
{
    server.setFault(QStringLiteral("getWooSubscriptions.php"), standin::Fault::Delay, 200);
    // The QPointer turns null when the request object is destroyed, which the end of the test
    // relies on.
    QPointer<QObject> abandoned = client.send(loginPost(), nullptr, [this](const WebResult &r) { results << r; });
    auto receiver = std::make_unique<QObject>();
    client.send(loginPost(), receiver.get(), [this](const WebResult &r) { results << r; });
    // A third request shows that replies do arrive meanwhile.
    int answered = 0;
    // A success adds 1 and a failure adds 100, so a total of exactly 1 means one reply and a good
    // one.
    client.send(loginPost(), nullptr, [&answered](const WebResult &r) { answered += r.ok() ? 1 : 100; });
    // All three requests must have reached the server before two of them are ended; otherwise the
    // test would only show that unsent requests stay silent.
    ASSERT_TRUE(testsupport::waitFor([this] { return server.requests().size() == 3; }));
    WebClient::abandon(abandoned);
    receiver.reset();
    ASSERT_TRUE(testsupport::waitFor([&answered] { return answered > 0; }));
    EXPECT_EQ(answered, 1);
    // Another 300 ms, more than the 200 ms delay, leaves room for a stray reply to the two ended
    // requests.
    spin(300);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(abandoned.isNull());
    // Ending a request that has finished does nothing.
    WebClient::abort(abandoned);
    WebClient::abandon(nullptr);
}

TEST_F(WebClientTest, NoConnectionIsUnreachableAndAnHttpErrorKeepsItsStatus)
{
    // A port that was just free: nothing listens on it.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    WebRequest refused;
    // The port has to be read while the server is still listening, so the address is built before
    // close().
    refused.url = QUrl(QStringLiteral("http://127.0.0.1:%1/getWooSubscriptions.php").arg(closed.serverPort()));
    closed.close();
    client.send(refused, nullptr, [this](const WebResult &r) { results << r; });
    WebRequest missing;
    missing.url = QUrl(server.rootUrl() + QStringLiteral("/no-such-file.php"));
    client.send(missing, nullptr, [this](const WebResult &r) { results << r; });
    ASSERT_TRUE(testsupport::waitFor([this] { return results.size() == 2; }));
    // The two results can come in either order, so each is recognised by its status: 0 means that
    // no HTTP reply was received. Both carry an error text and an empty body, even the one the
    // server answered.
    for (const WebResult &r : std::as_const(results)) {
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.errorString.isEmpty());
        if (r.httpStatus == 0)
            EXPECT_EQ(r.failure, WebResult::Unreachable);
        else
            EXPECT_EQ(r.failure, WebResult::Other);
    }
    // Comparing two truth values for inequality holds only if exactly one of the results has
    // status 0, so both kinds of failure must have occurred.
    EXPECT_NE(results[0].httpStatus == 0, results[1].httpStatus == 0);
}

} // namespace
