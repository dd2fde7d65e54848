// The stand-in server as the run command starts it, its bundled content and its request limits.
#include "../support/TestSupport.h"
#include "StandinServer.h"
#include "platform/amf/Amf.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends raw bytes and returns what came back before the server closed the connection.
QByteArray rawExchange(quint16 port, const QByteArray &bytes)
{
    // A bare socket sends the bytes exactly as given, so a test can also send requests that a
    // proper HTTP client would refuse to build.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Without a connection the result is empty, and a caller's check for a status line then fails.
    if (!testsupport::waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    socket.write(bytes);
    QByteArray got;
    // Reads on each round and ends when the server has closed the connection. The outcome of the
    // wait is not used: if the server keeps the line open, the caller gets whatever had arrived by
    // then.
    testsupport::waitFor([&] {
        got += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    // The last read picks up bytes that came in after the final round's read.
    return got + socket.readAll();
}

// Wraps a packet in a POST to the gateway. The length is counted from the body's bytes, and the
// empty line after it ends the head.
QByteArray gatewayPost(const QByteArray &body)
{
    return "POST /Pelliton/bin-debug/gateway.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-amf\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Runs the built program as a separate process, where the other tests use a server object of their
// own. It checks the port file, one gateway call and the request log.
TEST(StandinProgram, StartsOnAFreePortWritesItAndServesTheGateway)
{
    QTemporaryDir dir;
    const QString portFile = dir.filePath(QStringLiteral("port"));
    QProcess program;
    // Port 0 lets the system choose a free port, so parallel runs do not collide; the port file is
    // then how the test learns the number.
    program.start(testsupport::binaryDir() + QStringLiteral("/tools/standin/pelliton-standin"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                   QStringLiteral("--last-update"), QStringLiteral("2016-01-02 03:04:05")});
    ASSERT_TRUE(program.waitForStarted());
    // The program needs a moment after its start before the file has content, so the test waits
    // for the content and not just for the process.
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile(portFile).size() > 0; }));
    QFile f(portFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // toUInt() gives 0 for text that is not a number, which the check on the next line catches.
    const quint16 port = quint16(f.readAll().toUInt());
    ASSERT_GT(port, 0);

    platform::amf::Packet packet;
    // The second part, "/1", is the address for the answer: a successful reply comes back to it
    // with /onResult added.
    packet.messages.append(
        {QStringLiteral("GeographyRevision.getLastUpdate"), QStringLiteral("/1"), QVariantList{}});
    const QByteArray reply = rawExchange(port, gatewayPost(platform::amf::encodePacket(packet).bytes));
    // The body begins four bytes after the start of the blank line, the length of "\r\n\r\n".
    const QByteArray body = reply.mid(reply.indexOf("\r\n\r\n") + 4);
    ASSERT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.left(100).constData();
    const auto decoded = platform::amf::decodePacket(body);
    ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
    ASSERT_EQ(decoded.packet.messages.size(), 1);
    EXPECT_EQ(decoded.packet.messages[0].target, QStringLiteral("/1/onResult"));
    // The answer is the date given on the command line, which shows that the option reached the
    // gateway.
    EXPECT_EQ(decoded.packet.messages[0].body.toString(), QStringLiteral("2016-01-02 03:04:05"));

    const QByteArray log = rawExchange(port, "GET /_standin/requests HTTP/1.1\r\nHost: x\r\n\r\n");
    const QJsonArray requests = QJsonDocument::fromJson(log.mid(log.indexOf("\r\n\r\n") + 4)).array();
    // The log holds the gateway call but not the request that fetches the log. The method is
    // listed without the service name before the dot.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].toObject().value("method").toString(), QStringLiteral("getLastUpdate"));
    // Stopped and waited for, so that the process is gone before the temporary directory is
    // removed.
    program.kill();
    program.waitForFinished();
}

// Gives each test its own server on a free port; tests reach it through server.port(). If
// listening fails, the ASSERT in SetUp() keeps the test's body from running.
class StandinContent : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(0)); }
    standin::StandinServer server;
};

// Walks through the content of the three boards by calling the server directly, without HTTP. A
// new section needs ten questions with these fields filled; images are optional, but a named one
// must exist and decode.
TEST_F(StandinContent, EachBoardHasOneFreeSectionAndEverySectionTenQuestionsWithExplanations)
{
    // These two collect over all three boards, so a single diagram and a single formula anywhere
    // are enough.
    bool sawDiagram = false;
    bool sawFormula = false;
    for (const QString &board : {QStringLiteral("AQA"), QStringLiteral("EDEXCEL"), QStringLiteral("OCR")}) {
        const QVariantList rows = server.sectionRows(board);
        int free = 0;
        for (const QVariant &row : rows) {
            const QString key = row.toMap().value(QStringLiteral("SECTION")).toString();
            // Counts the sections marked as free by their key; each board must end with exactly
            // one.
            free += key.startsWith(QLatin1String("free_")) ? 1 : 0;
            const QVariantList qs = server.questions(key);
            EXPECT_GE(qs.size(), 10) << key.toStdString();
            for (const QVariant &q : qs) {
                const QVariantMap m = q.toMap();
                for (const char *field : {"QUESTION", "ANSWER", "WRONG_ANS_1", "WRONG_ANS_2", "WRONG_ANS_3",
                                          "EXPLANATION", "INDEX"})
                    EXPECT_FALSE(m.value(QString::fromLatin1(field)).toString().isEmpty())
                        << key.toStdString() << " " << field;
                // Or-ing keeps an earlier find, where a plain assignment would leave the result of
                // the last question.
                sawFormula |=
                    m.value(QStringLiteral("QUESTION")).toString().startsWith(QLatin1String("<math>"));
                const QString image = m.value(QStringLiteral("IMAGE")).toString();
                if (!image.isEmpty()) {
                    sawDiagram = true;
                    // The path starts with ":/", so the picture comes from the resources built
                    // into the program, and no file on disk is needed.
                    QFile file(QStringLiteral(":/standin/images_geography/") + image);
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << image.toStdString();
                    const QImage picture = QImage::fromData(file.readAll());
                    EXPECT_FALSE(picture.isNull()) << image.toStdString();
                    // The shot is named after the part before the first dot: an image "delta.png"
                    // would be saved as "standin-delta".
                    testsupport::saveShot(picture,
                                          QStringLiteral("standin-") + image.section(QLatin1Char('.'), 0, 0));
                }
            }
        }
        EXPECT_EQ(free, 1) << board.toStdString();
    }
    EXPECT_TRUE(sawDiagram);
    EXPECT_TRUE(sawFormula);
}

// Follows each listed paper to its file over HTTP and checks that the PDF is well formed, down to
// the byte positions in its cross-reference table.
TEST_F(StandinContent, PapersSpanTwoYearsPerBoardAndEachPdfIsServed)
{
    for (const QString &word : {QStringLiteral("aqa"), QStringLiteral("edexcel"), QStringLiteral("ocr")}) {
        QStringList years;
        for (const QVariant &row : server.paperRows(word)) {
            // A row has the board's word as its key and five fields joined by "_*_" as its value.
            // Field 1 is used as the year and field 4 as the address.
            const QStringList fields = row.toMap().value(word).toString().split(QStringLiteral("_*_"));
            ASSERT_EQ(fields.size(), 5);
            if (!years.contains(fields[1]))
                years << fields[1];
            // Just the last part of the address is kept, because the request goes to this test's
            // own server whatever host the address names.
            const QString file = fields[4].section(QLatin1Char('/'), -1);
            const QByteArray reply =
                rawExchange(server.port(), "GET /papers/" + file.toUtf8() + " HTTP/1.1\r\nHost: x\r\n\r\n");
            EXPECT_TRUE(reply.startsWith("HTTP/1.1 200")) << file.toStdString();
            const QByteArray pdf = reply.mid(reply.indexOf("\r\n\r\n") + 4);
            EXPECT_TRUE(pdf.startsWith("%PDF-1.4"));
            EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
            // The cross-reference table points at "1 0 obj".
            const qsizetype xref =
                pdf.mid(pdf.lastIndexOf("startxref") + 10).trimmed().split('\n')[0].toLongLong();
            // The offset follows the word "startxref", nine letters and a line break, hence the
            // step of 10. It counts bytes from the start of the file and must land on the table.
            EXPECT_TRUE(pdf.mid(xref).startsWith("xref"));
            const QByteArray first = pdf.mid(xref).split('\n').value(3);
            EXPECT_TRUE(pdf.mid(first.left(10).toLongLong()).startsWith("1 0 obj"));
        }
        EXPECT_GE(years.size(), 2) << word.toStdString();
    }
}

// A raw request and the start of the expected status line. The comparison stops after the code, so
// the wording behind it may change.
struct LimitCase {
    const char *name;
    QByteArray request;
    const char *status;
};

// The server comes from StandinContent and the row from WithParamInterface. TestWithParam would
// bring a second test base class beside the fixture's own.
class StandinLimits : public StandinContent, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(StandinLimits, BadOrOversizedRequestsGetAnErrorStatus)
{
    EXPECT_TRUE(rawExchange(server.port(), GetParam().request).startsWith(GetParam().status));
}

// Each row is refused for a different reason. HeadTooLarge really sends 20000 bytes in one header,
// whereas BodyTooLarge merely announces 2000000 and sends no body, so the server has to answer
// from the header alone. GatewayByGet uses a path that exists with the wrong method, which gives
// 405 and not 404.
INSTANTIATE_TEST_SUITE_P(
    Requests, StandinLimits,
    ::testing::Values(
        LimitCase{"HeadTooLarge", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n",
                  "HTTP/1.1 413"},
        LimitCase{"BodyTooLarge", "POST /updateUserDate.php HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n",
                  "HTTP/1.1 413"},
        LimitCase{"BadRequestLine", "HELLO\r\n\r\n", "HTTP/1.1 400"},
        LimitCase{"NegativeLength", "POST /x.php HTTP/1.1\r\nContent-Length: -5\r\n\r\n", "HTTP/1.1 400"},
        LimitCase{"Chunked", "POST /x.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 501"},
        LimitCase{"UndecodablePacket", gatewayPost("\x00\x03\xff"), "HTTP/1.1 400"},
        LimitCase{"ImagePathEscape", "GET /images_geography/..%2Fsite.json HTTP/1.1\r\n\r\n", "HTTP/1.1 404"},
        LimitCase{"GatewayByGet", "GET /Pelliton/bin-debug/gateway.php HTTP/1.1\r\n\r\n", "HTTP/1.1 405"}),
    [](const auto &row) { return std::string(row.param.name); });

// One request to the viewer with the answer expected.
struct ViewerRow {
    const char *name;
    // Sent without any encoding by the test, so a row must be written just as it should travel.
    const char *query; // after "GET /viewer"
    const char *status;
    const char *embedded; // the embed's source in the page; empty when refused
};

class StandinViewer : public StandinContent, public ::testing::WithParamInterface<ViewerRow>
{
};

// The document viewer takes the paper's address as it is, after "url=", and shows only web ones.
TEST_P(StandinViewer, EmbedsAWebAddressEscapedAndRefusesAnyOther)
{
    const ViewerRow &row = GetParam();
    const QByteArray reply =
        rawExchange(server.port(), "GET /viewer" + QByteArray(row.query) + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(reply.startsWith(QByteArray("HTTP/1.1 ") + row.status)) << reply.left(40).toStdString();
    const QByteArray page = reply.mid(reply.indexOf("\r\n\r\n") + 4);
    // A refused address must leave no embed in the page at all; the check for the finished tag
    // below does not apply to it.
    if (QByteArray(row.embedded).isEmpty()) {
        EXPECT_FALSE(page.contains("<embed"));
        return;
    }
    // The tag is compared up to its closing bracket, so an address that is cut short or has
    // something added would fail.
    EXPECT_TRUE(page.contains("<embed type=\"application/pdf\" src=\"" + QByteArray(row.embedded) + "\">"))
        << page.toStdString();
}

// The server adds "#toolbar=0&navpanes=0" to the address and writes each & as &amp; for the page.
// In paperWithItsOwnQuery the "&x=1" belongs to the paper's address and not to the viewer's own
// query, so it must survive. An encoded quote, another scheme or a missing address gives 400.
INSTANTIATE_TEST_SUITE_P(
    Standin, StandinViewer,
    ::testing::Values(ViewerRow{"paper", "?url=http://127.0.0.1:1/papers/a.pdf", "200",
                                "http://127.0.0.1:1/papers/a.pdf#toolbar=0&amp;navpanes=0"},
                      ViewerRow{"paperWithItsOwnQuery", "?url=https://p.example/a.pdf?v=2&x=1", "200",
                                "https://p.example/a.pdf?v=2&amp;x=1#toolbar=0&amp;navpanes=0"},
                      ViewerRow{"quoteIsNoAddress", "?url=http://p.example/a%22onload=%22x.pdf", "400", ""},
                      ViewerRow{"fileAddress", "?url=file:///etc/hostname", "400", ""},
                      ViewerRow{"javascriptAddress", "?url=javascript:alert(1)", "400", ""},
                      ViewerRow{"noAddress", "", "400", ""}),
    [](const ::testing::TestParamInfo<ViewerRow> &row) { return std::string(row.param.name); });

// A method the server does not know still gets a packet that decodes. The failure shows in the
// address: "/4" comes back with /onStatus where a success would have /onResult.
TEST_F(StandinContent, UnknownGatewayMethodIsAFaultReply)
{
    platform::amf::Packet packet;
    packet.messages.append(
        {QStringLiteral("GeographyRevision.dropTables"), QStringLiteral("/4"), QVariantList{}});
    const QByteArray reply =
        rawExchange(server.port(), gatewayPost(platform::amf::encodePacket(packet).bytes));
    const auto decoded = platform::amf::decodePacket(reply.mid(reply.indexOf("\r\n\r\n") + 4));
    ASSERT_TRUE(decoded.ok());
    // value(0) yields an empty message if the reply holds none, so the comparison fails in an
    // orderly way instead of reading past the end.
    EXPECT_EQ(decoded.packet.messages.value(0).target, QStringLiteral("/4/onStatus"));
}

// A fault set through the control address holds for the named method alone, and stays in the
// server for later requests.
TEST_F(StandinContent, ControlUrlSetsAFaultPerTarget)
{
    // The length must match the body: "target=getPapers" has 16 characters, "&" one and
    // "fault=http500" 13, which makes 30. Another target or fault needs a new count.
    EXPECT_TRUE(rawExchange(server.port(), "POST /_standin/fault HTTP/1.1\r\nContent-Length: 30\r\n\r\n"
                                           "target=getPapers&fault=http500")
                    .startsWith("HTTP/1.1 200"));
    platform::amf::Packet packet;
    // The fault was set for "getPapers" and is met by "S.getPapers", so the name is compared
    // without the service before the dot.
    packet.messages.append(
        {QStringLiteral("S.getPapers"), QStringLiteral("/1"), QVariantList{QStringLiteral("aqa")}});
    EXPECT_TRUE(rawExchange(server.port(), gatewayPost(platform::amf::encodePacket(packet).bytes))
                    .startsWith("HTTP/1.1 500"));
    // The same packet with another method goes to the same server and succeeds, so the fault did
    // not spread.
    packet.messages[0].target = QStringLiteral("S.getLastUpdate");
    EXPECT_TRUE(rawExchange(server.port(), gatewayPost(platform::amf::encodePacket(packet).bytes))
                    .startsWith("HTTP/1.1 200"));
}

} // namespace
