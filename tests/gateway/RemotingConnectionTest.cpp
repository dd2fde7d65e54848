#include "platform/remoting/RemotingConnection.h"
#include "../support/TestSupport.h"
#include "StandinServer.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

using platform::remoting::RemotingConnection;
using platform::remoting::Responder;
using platform::remoting::StatusInfo;
using standin::Fault;

namespace {

class RemotingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        connection.connectTo(QUrl(server.gatewayUrl()));
        // Connected before any call is made, so no status can be missed.
        QObject::connect(&connection, &RemotingConnection::status, &connection,
                         [this](const StatusInfo &info) { statuses << info; });
    }

    // Without a context the handlers are not tied to another object's life; passing one lets a
    // test destroy it while the call is under way.
    Responder recording(const QObject *context = nullptr)
    {
        return Responder(
            context, [this](const QVariant &v) { results << v; }, [this](const QVariant &v) { faults << v; });
    }

    // Waits until no call is pending. It succeeds at once if none was made, so it has to come
    // after call().
    bool settle(int timeoutMs = 5000)
    {
        return testsupport::waitFor([&] { return connection.pendingCalls() == 0; }, timeoutMs);
    }

    standin::StandinServer server;
    RemotingConnection connection;
    QList<StatusInfo> statuses;
    QVariantList results;
    QVariantList faults;
};

TEST_F(RemotingTest, CallsCarryTargetArgumentsAndIncreasingResponseUris)
{
    // The returned text is the response URI, which counts up from "/1" on each new connection. The
    // server must see the same value, as that is what ties a reply to its call.
    EXPECT_EQ(connection.call(QStringLiteral("GeographyRevision.getSectionsByBoard"), recording(),
                              {QStringLiteral("OCR")}),
              QStringLiteral("/1"));
    EXPECT_EQ(connection.call(QStringLiteral("GeographyRevision.getLastUpdate"), recording()),
              QStringLiteral("/2"));
    ASSERT_TRUE(settle());

    const auto calls = server.requestsOfKind(QStringLiteral("gateway"));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].service, QStringLiteral("GeographyRevision"));
    EXPECT_EQ(calls[0].method, QStringLiteral("getSectionsByBoard"));
    EXPECT_EQ(calls[0].args, QVariantList{QStringLiteral("OCR")});
    EXPECT_EQ(calls[0].response, QStringLiteral("/1"));
    EXPECT_EQ(calls[0].headers.value("content-type"), QByteArray("application/x-amf"));
    EXPECT_EQ(calls[1].response, QStringLiteral("/2"));
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(results.size() == 2 ? results[1].toString() : QString(), server.lastUpdate());
}

TEST_F(RemotingTest, HandlersOfAGoneContextNeverRun)
{
    auto screen = std::make_unique<QObject>();
    // The 300 ms delay keeps the reply back until the context has been destroyed. The call still
    // has to stop being pending, although nobody hears of its outcome.
    server.setFault(QStringLiteral("getQuestionsMinBySection"), Fault::Delay, 300);
    connection.call(QStringLiteral("S.getQuestionsMinBySection"), recording(screen.get()),
                    {QStringLiteral("Rivers")});
    screen.reset();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(faults.isEmpty());
    EXPECT_TRUE(statuses.isEmpty());
}

// A fault is a proper answer from the gateway, so the connection reports no status. The fault
// handler receives a map whose "level" is "error".
TEST_F(RemotingTest, FaultReplyGoesToTheFaultHandler)
{
    server.setFault(QStringLiteral("getPapers"), Fault::FaultReply);
    connection.call(QStringLiteral("S.getPapers"), recording(), {QStringLiteral("aqa")});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(results.isEmpty());
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faults[0].toMap().value(QStringLiteral("level")).toString(), QStringLiteral("error"));
    EXPECT_TRUE(statuses.isEmpty());
}

struct FaultCase {
    const char *name;
    Fault fault;
    const char *status;
};

class RemotingFaultTest : public RemotingTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(RemotingFaultTest, TransportFailureIsAStatusAndNoHandlerRuns)
{
    connection.setIdleTimeout(300);
    server.setFault(QStringLiteral("*"), GetParam().fault, 2000);
    connection.call(QStringLiteral("S.getLastUpdate"), recording());
    ASSERT_TRUE(settle());
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].code, QString::fromLatin1(GetParam().status));
    // The status names the response URI of the call that failed, so a listener can tell which one
    // it was.
    EXPECT_EQ(statuses[0].response, QStringLiteral("/1"));
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(faults.isEmpty());
}

// A time-out and an HTTP error both count as a failed call, while a connection dropped by the
// server counts as closed. A body that cannot be decoded gives the same status as an unknown
// packet version.
INSTANTIATE_TEST_SUITE_P(
    Faults, RemotingFaultTest,
    ::testing::Values(FaultCase{"DelayPastIdleTimeout", Fault::Delay, platform::remoting::CallFailed},
                      FaultCase{"Http500", Fault::Http500, platform::remoting::CallFailed},
                      FaultCase{"DroppedConnection", Fault::Drop, platform::remoting::ConnectClosed},
                      FaultCase{"UnknownPacketVersion", Fault::BadVersion,
                                platform::remoting::CallBadVersion},
                      FaultCase{"GarbageBody", Fault::Garbage, platform::remoting::CallBadVersion}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(RemotingTest, RefusedConnectionIsConnectFailed)
{
    // Listening on port 0 yields a free port; once the probe is closed nothing answers there and
    // the connection is refused. The number must be read before closing.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    connection.connectTo(QUrl(QStringLiteral("http://127.0.0.1:%1/gateway.php").arg(closedPort)));
    connection.call(QStringLiteral("S.getLastUpdate"), recording());
    ASSERT_TRUE(settle());
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses[0].code, QString::fromLatin1(platform::remoting::ConnectFailed));
}

TEST_F(RemotingTest, UnusableAddressFailsAfterTheCallReturns)
{
    connection.connectTo(QUrl(QStringLiteral("file:///etc/passwd")));
    connection.call(QStringLiteral("S.getLastUpdate"), recording());
    // The address is unusable from the start, yet the status may not arrive inside call(). A
    // caller can thus finish its own work before it has to handle the failure.
    EXPECT_TRUE(statuses.isEmpty());
    ASSERT_TRUE(testsupport::waitFor([&] { return !statuses.isEmpty(); }));
    EXPECT_EQ(statuses[0].code, QString::fromLatin1(platform::remoting::ConnectFailed));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(RemotingDefaults, IdleTimeoutIsTenSeconds)
{
    // A fresh connection is used because the fault tests shorten this value on theirs. The unit is
    // milliseconds.
    RemotingConnection connection;
    EXPECT_EQ(connection.idleTimeout(), 10000);
}

} // namespace
