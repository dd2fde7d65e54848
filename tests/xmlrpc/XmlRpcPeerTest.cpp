// The call object against Python's standard XML-RPC server on loopback.
#include "XmlRpcPeer.h"
#include "XmlRpcTestSupport.h"

#include "../support/TestSupport.h"
#include "platform/xmlrpc/XmlRpc.h"
#include "platform/xmlrpc/XmlRpcCall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::SilentServer;

using platform::xmlrpc::Fault;
using platform::xmlrpc::XmlRpcCall;
using testsupport::describe;
using testsupport::utc;
using testsupport::XmlRpcPeer;

// If done is still false after run(), neither signal arrived within the time allowed.
struct Outcome {
    bool done = false;
    bool failed = false;
    QVariant value;
    QString message;
};

// Makes one call and runs the event loop until it reports a result or a failure, or 15 seconds
// pass. The signals are connected before the call is made, so an answer given at once is not
// missed.
Outcome run(XmlRpcCall &call, const QString &method, const QVariantList &params)
{
    Outcome outcome;
    // The connections belong to this object and end with it when the function returns, so a late
    // signal cannot write to the local outcome.
    QObject context;
    QObject::connect(&call, &XmlRpcCall::result, &context, [&](const QVariant &v) {
        outcome.done = true;
        outcome.value = v;
    });
    QObject::connect(&call, &XmlRpcCall::failed, &context, [&](const QString &m) {
        outcome.done = outcome.failed = true;
        outcome.message = m;
    });
    call.call(method, params);
    testsupport::waitFor([&] { return outcome.done; }, 15000);
    return outcome;
}

class XmlRpcPeerTest : public ::testing::Test
{
protected:
    // A peer that did not start ends the test here, before its body runs. Each test has its own
    // fixture and so its own peer, which is why calls() holds nothing from other tests.
    void SetUp() override { ASSERT_TRUE(peer.started()) << peer.problem().toStdString(); }
    void aim(XmlRpcCall &call) const
    {
        call.setEndpoint(peer.endpoint());
        call.setDestination(QStringLiteral("xmlrpc.php"));
    }

    XmlRpcPeer peer;
};

// The echo test refers to the string with "\r\n" by its index, 4, so new values belong after it.
const QVariantList everyType{
    42,
    -7,
    true,
    false,
    QStringLiteral("  caf\u00e9 & <tags> \u2603 \r\n "),
    QStringLiteral(""),
    2.5,
    utc(2024, 1, 2, 3, 4, 5),
    QByteArray("\x00\x01"
               "binary\xff",
               9),
    QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantList{3.0}}},
                {QStringLiteral("none"), QVariant::fromValue(nullptr)}},
    QVariant::fromValue(nullptr),
};

// Checks the two directions apart: the peer's record shows what it decoded from the request, and
// the echoed reply shows what the call object decodes. Comparing the echo alone would miss a
// mistake that encoding and decoding make in the same way.
TEST_F(XmlRpcPeerTest, EveryTypeSentIsDecodedByThePeerAndEchoedBack)
{
    XmlRpcCall call;
    aim(call);
    const Outcome outcome = run(call, QStringLiteral("test.echo"), everyType);
    ASSERT_TRUE(outcome.done);
    ASSERT_FALSE(outcome.failed) << outcome.message.toStdString();

    const QJsonArray calls = peer.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0][QStringLiteral("method")].toString(), QStringLiteral("test.echo"));
    // In a raw string the backslashes reach the JSON reader, which turns \r\n into the two
    // characters. JSON has no date or byte type, so the record holds these as objects with a
    // dateTime or base64 member.
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        42, -7, true, false, "  café & <tags> ☃ \r\n ", "", 2.5,
        {"dateTime": "20240102T03:04:05"}, {"base64": "AAFiaW5hcnn/"},
        {"list": [1, "two", [3.0]], "none": null}, null])")
                                    .array();
    EXPECT_EQ(calls[0][QStringLiteral("params")].toArray(), expected)
        << QJsonDocument(calls[0][QStringLiteral("params")].toArray()).toJson().toStdString();

    // The peer writes a carriage return as it is, which XML reads back as a line feed.
    QVariantList echoed = everyType;
    // Only the reply loses the carriage return; the record compared above still has it, because
    // the request carries it as a character reference.
    echoed[4] = echoed[4].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(outcome.value, QVariant(echoed)) << describe(outcome.value);
}

// Here the values come from the peer and not from an echo, so decoding is checked without relying
// on what this side encodes.
TEST_F(XmlRpcPeerTest, EveryTypeServedByThePeerDecodes)
{
    XmlRpcCall call;
    aim(call);
    const Outcome outcome = run(call, QStringLiteral("test.values"), {});
    ASSERT_FALSE(outcome.failed) << outcome.message.toStdString();
    const QVariantMap expected{
        {QStringLiteral("int"), 42},
        {QStringLiteral("negative"), std::numeric_limits<qint32>::min()},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("text"), QStringLiteral("  caf\u00e9 & <tags> \u2603  ")},
        {QStringLiteral("empty"), QStringLiteral("")},
        {QStringLiteral("double"), 2.5},
        {QStringLiteral("when"), utc(2024, 1, 2, 3, 4, 5)},
        {QStringLiteral("bytes"), QByteArray("\x00\x01"
                                             "binary\xff",
                                             9)},
        {QStringLiteral("nested"),
         QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantList{3.0}}},
                     {QStringLiteral("none"), QVariant::fromValue(nullptr)}}},
        {QStringLiteral("nothing"), QVariant::fromValue(nullptr)},
    };
    EXPECT_EQ(outcome.value, QVariant(expected)) << describe(outcome.value);
}

// A fault comes through the result signal, not through failed, which is kept for calls that got no
// usable reply. Callers therefore have to test the value with isFault().
TEST_F(XmlRpcPeerTest, AFaultArrivesAsAFaultValue)
{
    XmlRpcCall call;
    aim(call);
    const Outcome outcome = run(call, QStringLiteral("test.fault"), {});
    ASSERT_FALSE(outcome.failed) << outcome.message.toStdString();
    ASSERT_TRUE(platform::xmlrpc::isFault(outcome.value)) << describe(outcome.value);
    EXPECT_EQ(outcome.value.value<Fault>(), (Fault{403, QStringLiteral("Incorrect username or password.")}));
}

// Listens briefly to have the system choose a free port, then closes it, which leaves an address
// on which a connection is refused.
QString closedPortEndpoint()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// The endpoint is a function because the servers' ports are not known until the test runs, long
// after the table is set up. The message is compared as a prefix, so a failure's text may go on
// with details.
struct FailureCase {
    const char *name;
    // The endpoint, from the peer's or the silent server's.
    std::function<QString(const XmlRpcPeer &, const SilentServer &)> endpoint;
    QString method;
    QVariantList params;
    QString message; // the start of the failure's text
};

class XmlRpcFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(XmlRpcFailureTest, ArrivesAsAFailureWithItsText)
{
    XmlRpcPeer peer;
    ASSERT_TRUE(peer.started()) << peer.problem().toStdString();
    SilentServer silent;
    XmlRpcCall call;
    call.setEndpoint(GetParam().endpoint(peer, silent));
    call.setDestination(QStringLiteral("xmlrpc.php"));
    // The no_reply_in_time row expects this number in its text, so the two have to change
    // together. The limit holds for the other rows as well.
    call.setTimeout(300);
    const Outcome outcome = run(call, GetParam().method, GetParam().params);
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.failed) << describe(outcome.value);
    EXPECT_TRUE(outcome.message.startsWith(GetParam().message)) << outcome.message.toStdString();
    // A failed call has to leave the object idle again, whichever stage it failed at.
    EXPECT_FALSE(call.busy());
}

// The destination is added to what the row returns, so the first row asks for missing/xmlrpc.php.
// The rows fail at different stages: the address, the parameters, the connection, the wait, the
// HTTP status and the body. In the last row the endpoint is good, and 1 << 40 is what cannot be
// written as a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Transport, XmlRpcFailureTest,
    ::testing::Values(FailureCase{"http_error",
                                  [](auto &p, auto &) { return p.endpoint() + QStringLiteral("missing/"); },
                                  QStringLiteral("test.echo"),
                                  {},
                                  QStringLiteral("HTTP status 404")},
                      FailureCase{"not_an_xml_rpc_body",
                                  [](auto &p, auto &) { return p.endpoint() + QStringLiteral("html/"); },
                                  QStringLiteral("test.echo"),
                                  {},
                                  QStringLiteral("the reply is not an XML-RPC response")},
                      FailureCase{"no_reply_in_time",
                                  [](auto &, auto &s) { return s.endpoint(); },
                                  QStringLiteral("test.echo"),
                                  {},
                                  QStringLiteral("no reply within 300 ms")},
                      FailureCase{"connection_refused",
                                  [](auto &, auto &) { return closedPortEndpoint(); },
                                  QStringLiteral("test.echo"),
                                  {},
                                  QStringLiteral("Connection refused")},
                      FailureCase{"no_usable_address",
                                  [](auto &, auto &) { return QStringLiteral("ftp://127.0.0.1/"); },
                                  QStringLiteral("test.echo"),
                                  {},
                                  QStringLiteral("no usable address")},
                      FailureCase{"parameter_without_a_form",
                                  [](auto &p, auto &) { return p.endpoint(); },
                                  QStringLiteral("test.echo"),
                                  {qlonglong(1) << 40},
                                  QStringLiteral("an integer beyond 32 bits")}),
    [](const auto &row) { return std::string(row.param.name); });

// The two parts are joined as they are, so the endpoint has to end with a slash. Nothing is sent
// here.
TEST_F(XmlRpcPeerTest, TheAddressIsTheEndpointFollowedByTheDestination)
{
    XmlRpcCall call;
    call.setEndpoint(QStringLiteral("https://blog.example.invalid/site/"));
    call.setDestination(QStringLiteral("xmlrpc.php"));
    EXPECT_EQ(call.address(), QUrl(QStringLiteral("https://blog.example.invalid/site/xmlrpc.php")));
}

// Both calls are made before the event loop runs, so the second replaces the first while that is
// still pending.
TEST_F(XmlRpcPeerTest, ASecondCallAbandonsTheFirst)
{
    XmlRpcCall call;
    aim(call);
    int results = 0;
    QVariant last;
    QObject::connect(&call, &XmlRpcCall::result, &call, [&](const QVariant &v) {
        ++results;
        last = v;
    });
    call.call(QStringLiteral("test.echo"), {1});
    call.call(QStringLiteral("test.echo"), {2});
    ASSERT_TRUE(testsupport::waitFor([&] { return results > 0; }, 10000));
    // Gives a reply to the first call time to turn up; without the wait the count could be checked
    // too early to notice it.
    QTest::qWait(200);
    EXPECT_EQ(results, 1);
    // test.echo returns its parameter list, so the parameter 2 comes back as a list of one.
    EXPECT_EQ(last, QVariant(QVariantList{2}));
}

} // namespace
