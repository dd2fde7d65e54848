// Reading a reply in its own bytes: a handed-over body decodes as a copied one, a body the caller
// still shares is left as it was, and what the reading of the parsed tree must keep.
#include "XmlRpcTestSupport.h"

#include "platform/xmlrpc/XmlRpc.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

using platform::xmlrpc::decodeResponse;
using platform::xmlrpc::decodeResponseInPlace;
using platform::xmlrpc::Response;
using testsupport::describe;
using testsupport::utc;

QByteArray result(const QByteArray &value)
{
    return "<?xml version=\"1.0\"?>\n<methodResponse>\n  <params>\n    <param>\n      " + value +
           "\n    </param>\n  </params>\n</methodResponse>\n";
}

// Every element nested in the one before, inside an element that the decoder does not read.
QByteArray deepBesideTheParams(int levels)
{
    return "<methodResponse><params><param><value>a</value></param></params><x>" +
           QByteArray("<x>").repeated(levels) + QByteArray("</x>").repeated(levels) + "</x></methodResponse>";
}

QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

struct InPlaceCase {
    const char *name;
    QByteArray body;
};

class XmlRpcInPlaceTest : public ::testing::TestWithParam<InPlaceCase>
{
};

TEST_P(XmlRpcInPlaceTest, AHandedOverBodyDecodesAsACopiedOne)
{
    const Response copied = decodeResponse(GetParam().body);
    const Response inPlace =
        decodeResponseInPlace(QByteArray(GetParam().body.constData(), GetParam().body.size()));
    EXPECT_EQ(inPlace.kind, copied.kind);
    EXPECT_EQ(inPlace.value, copied.value) << describe(inPlace.value) << " != " << describe(copied.value);
    EXPECT_EQ(inPlace.error, copied.error);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, XmlRpcInPlaceTest,
    ::testing::Values(
        InPlaceCase{"nested",
                    result("<value><struct>\n  <member><name>list</name><value><array><data>\n"
                           "  <value><int>1</int></value>\n  <value><base64>AP8=</base64></value>\n"
                           "  <value><dateTime.iso8601>20240102T03:04:05</dateTime.iso8601></value>\n"
                           "</data></array></value></member>\n</struct></value>")},
        InPlaceCase{"entities_and_cdata", result("<value>caf&#233; &amp; <![CDATA[<raw>]]></value>")},
        InPlaceCase{"fault", "<methodResponse><fault><value><struct><member><name>faultCode</name><value>"
                             "<int>4</int></value></member></struct></value></fault></methodResponse>"},
        InPlaceCase{"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><methodResponse><params><param>"
                              "<value>caf\xe9</value></param></params></methodResponse>"},
        InPlaceCase{"utf16",
                    utf16(QStringLiteral("<methodResponse><params><param><value>\u2603</value></param>"
                                         "</params></methodResponse>"))},
        InPlaceCase{"refused_markup", result("<value><int>1</int>")},
        InPlaceCase{"refused_value", result("<value><boolean>2</boolean></value>")}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(XmlRpcDecodeInPlace, ABodyTheCallerStillSharesIsLeftAsItWas)
{
    const QByteArray body = result("<value><struct><member><name>a</name><value>&lt;b&gt;</value></member>"
                                   "</struct></value>");
    const QByteArray before(body.constData(), body.size());
    const Response response = decodeResponseInPlace(body);
    ASSERT_EQ(response.kind, Response::Result) << response.error.toStdString();
    EXPECT_EQ(response.value, QVariant(QVariantMap{{QStringLiteral("a"), QStringLiteral("<b>")}}));
    EXPECT_EQ(body, before);
}

struct KeptCase {
    const char *name;
    QByteArray body;
    QVariant expected;
};

class XmlRpcTreeReadingTest : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(XmlRpcTreeReadingTest, ReadsTheValue)
{
    const Response response = decodeResponse(GetParam().body);
    ASSERT_EQ(response.kind, Response::Result) << response.error.toStdString();
    EXPECT_EQ(response.value, GetParam().expected)
        << describe(response.value) << " != " << describe(GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, XmlRpcTreeReadingTest,
    ::testing::Values(
        KeptCase{
            "indented_struct_with_a_blank_value",
            result("<value>\n  <struct>\n    <member>\n      <name>a</name>\n      <value>  </value>\n"
                   "    </member>\n    <member>\n      <name>b</name>\n      <value><int> 2 </int></value>\n"
                   "    </member>\n  </struct>\n</value>"),
            QVariantMap{{QStringLiteral("a"), QStringLiteral("  ")}, {QStringLiteral("b"), 2}}},
        KeptCase{"blanks_beside_cdata", result("<value><string>  <![CDATA[x]]>  </string></value>"),
                 QStringLiteral("  x  ")},
        KeptCase{"blanks_around_a_comment", result("<value> a <!-- note --> b </value>"),
                 QStringLiteral(" a  b ")},
        KeptCase{"prefixed_names",
                 "<r:methodResponse xmlns:r=\"urn:r\"><r:params><r:param><r:value><r:int>5</r:int></r:value>"
                 "</r:param></r:params></r:methodResponse>",
                 5},
        KeptCase{"utf8_byte_order_mark", "\xef\xbb\xbf" + result("<value>caf\xc3\xa9</value>"),
                 QStringLiteral("caf\u00e9")},
        KeptCase{"invalid_utf8_replaced", result("<value><string>a\xff&amp;\xc3</string></value>"),
                 QStringLiteral("a\ufffd&\ufffd")},
        KeptCase{"array_of_many",
                 result("<value><array><data>" + QByteArray("<value>x</value>\n").repeated(500) +
                        "</data></array></value>"),
                 QVariantList(500, QStringLiteral("x"))}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(XmlRpcTreeReading, MarkupNestedTooDeeplyIsRefusedWhereverItLies)
{
    const Response response = decodeResponse(deepBesideTheParams(250));
    EXPECT_EQ(response.kind, Response::Malformed);
    EXPECT_EQ(response.error, QStringLiteral("not XML: markup nested deeper than 200 elements"));
}

} // namespace
