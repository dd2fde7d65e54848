/*
 * Checks both directions of the XML-RPC codec without a network: decodeResponse() turns a reply
 * body into a Response that is a result, a fault or malformed, and encodeCall() turns a method
 * name and parameters into request bytes or an error. Tables of rows drive parameterised tests for
 * values that are read, bodies that are refused, values that are written and values that have no
 * written form. Separate tests cover what concerns the reply as a whole, such as its declared
 * encoding, the nesting limit and how a fault is told from a result.
 */
#include "XmlRpcTestSupport.h"

#include "platform/xmlrpc/XmlRpc.h"

#include <QPoint>
#include <QStringEncoder>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::xmlrpc::decodeResponse;
using platform::xmlrpc::encodeCall;
using platform::xmlrpc::Fault;
using platform::xmlrpc::Response;
using testsupport::describe;
using testsupport::utc;

// Wraps one value element in a complete response. The value goes in unescaped, so rows can pass
// broken markup on purpose, and the line breaks and indents between the tags require the decoder
// to ignore blanks there.
QByteArray result(const QByteArray &value)
{
    return "<?xml version=\"1.0\"?>\n<methodResponse>\n  <params>\n    <param>\n      " + value +
           "\n    </param>\n  </params>\n</methodResponse>\n";
}

// The expected QVariant fixes the type as well as the value: 3.0 asks for a double where 3 would
// ask for an int.
struct DecodeCase {
    const char *name;
    QByteArray value; // the <value> element
    QVariant expected;
};

class XmlRpcDecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(XmlRpcDecodeTest, ReadsTheValue)
{
    const Response response = decodeResponse(result(GetParam().value));
    ASSERT_EQ(response.kind, Response::Result) << response.error.toStdString();
    EXPECT_EQ(response.value, GetParam().expected)
        << describe(response.value) << " != " << describe(GetParam().expected);
    // QVariant compares numbers across types, so 3 equals 3.0 and the comparison above would
    // accept an int where a double is due. The type is therefore checked on its own; for lists and
    // maps this looks at the container, not at the values inside.
    EXPECT_EQ(response.value.typeId(), GetParam().expected.typeId()) << describe(response.value);
}

const QVariantList nestedList{1, QStringLiteral("two"), QVariantList{3.0, QVariant::fromValue(nullptr)}};

// Numbers may have blanks around them, while strings keep theirs, and a value without a type
// element is a string. Dates are brought to UTC: 03:04:05 at +01:00 becomes 02:04:05, and
// 03:04:05.750 at -0500 becomes 08:04:05 with the fraction dropped; a date without a zone is taken
// as UTC. The byte array is given its length of 9 because it starts with a zero byte, and its
// literal is split because the b of "binary" would otherwise be read as part of the \x01 escape. A
// struct member may have its value before its name.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlRpcDecodeTest,
    ::testing::Values(
        DecodeCase{"int", "<value><int>42</int></value>", 42},
        DecodeCase{"i4_negative_with_blanks", "<value><i4> -2147483648 </i4></value>",
                   std::numeric_limits<qint32>::min()},
        DecodeCase{"int_with_plus", "<value><int>+7</int></value>", 7},
        DecodeCase{"boolean_true", "<value><boolean>1</boolean></value>", true},
        DecodeCase{"boolean_false", "<value><boolean>0</boolean></value>", false},
        DecodeCase{"string_keeps_its_blanks", "<value><string>  a  b  </string></value>",
                   QStringLiteral("  a  b  ")},
        DecodeCase{"string_of_blanks", "<value><string>   </string></value>", QStringLiteral("   ")},
        DecodeCase{"string_empty_element", "<value><string/></value>", QStringLiteral("")},
        DecodeCase{"untyped_is_string", "<value> plain </value>", QStringLiteral(" plain ")},
        DecodeCase{"empty_value_is_empty_string", "<value></value>", QStringLiteral("")},
        DecodeCase{"references_and_cdata",
                   "<value><string>caf&#233; &amp; &lt;b&gt;<![CDATA[<raw>]]></string></value>",
                   QStringLiteral("caf\u00e9 & <b><raw>")},
        DecodeCase{"carriage_return_reference", "<value><string>a&#13;b</string></value>",
                   QStringLiteral("a\rb")},
        DecodeCase{"double", "<value><double>-2.5</double></value>", -2.5},
        DecodeCase{"double_with_exponent", "<value><double>1.5e3</double></value>", 1500.0},
        DecodeCase{"double_integral", "<value><double>3</double></value>", 3.0},
        DecodeCase{"date_basic", "<value><dateTime.iso8601>20240102T03:04:05</dateTime.iso8601></value>",
                   utc(2024, 1, 2, 3, 4, 5)},
        DecodeCase{"date_dashed_utc",
                   "<value><dateTime.iso8601>2024-01-02T03:04:05Z</dateTime.iso8601></value>",
                   utc(2024, 1, 2, 3, 4, 5)},
        DecodeCase{"date_with_offset_to_utc",
                   "<value><dateTime.iso8601>20240102T030405+01:00</dateTime.iso8601></value>",
                   utc(2024, 1, 2, 2, 4, 5)},
        DecodeCase{"date_fraction_dropped",
                   "<value><dateTime.iso8601>20240102T03:04:05.750-0500</dateTime.iso8601></value>",
                   utc(2024, 1, 2, 8, 4, 5)},
        DecodeCase{"base64_with_line_breaks", "<value><base64>\nAAFi\naW5h\ncnn/\n</base64></value>",
                   QByteArray("\x00\x01"
                              "binary\xff",
                              9)},
        DecodeCase{"base64_empty", "<value><base64></base64></value>", QByteArray("")},
        DecodeCase{"nil", "<value><nil/></value>", QVariant::fromValue(nullptr)},
        DecodeCase{"struct_last_duplicate_wins",
                   "<value><struct>\n <member><name>a</name><value><int>1</int></value></member>\n"
                   " <member><value>x</value><name>b</name></member>\n"
                   " <member><name>a</name><value><int>2</int></value></member>\n</struct></value>",
                   QVariantMap{{QStringLiteral("a"), 2}, {QStringLiteral("b"), QStringLiteral("x")}}},
        DecodeCase{"struct_empty", "<value><struct/></value>", QVariantMap{}},
        DecodeCase{
            "array_nested",
            "<value><array><data>\n <value><int>1</int></value>\n <value><string>two</string></value>\n"
            " <value><array><data><value><double>3.0</double></value><value><nil/></value></data></array>"
            "</value>\n</data></array></value>",
            nestedList},
        DecodeCase{"array_empty", "<value><array><data/></array></value>", QVariantList{}}),
    [](const auto &row) { return std::string(row.param.name); });

// Unlike DecodeCase, a row holds the whole body, so it can break the envelope around the value as
// well as the value itself.
struct RefusedCase {
    const char *name;
    QByteArray body;
};

class XmlRpcRefusedTest : public ::testing::TestWithParam<RefusedCase>
{
};

// A refused body leaves a reason and an invalid QVariant, so nothing read before the error was
// found reaches the caller as a value.
TEST_P(XmlRpcRefusedTest, IsMalformedWithAReason)
{
    const Response response = decodeResponse(GetParam().body);
    EXPECT_EQ(response.kind, Response::Malformed) << describe(response.value);
    EXPECT_FALSE(response.error.isEmpty());
    EXPECT_FALSE(response.value.isValid());
}

// Starts from a plain integer value and wraps it once per level. A level adds three elements
// (value, array and data), so 60 levels put 180 elements around the innermost value.
QByteArray deeplyNested(int levels)
{
    QByteArray value = "<value><int>1</int></value>";
    for (int i = 0; i < levels; ++i)
        value = "<value><array><data>" + value + "</data></array></value>";
    return result(value);
}

// The truncated row keeps 60 bytes, which ends the body inside the <param> tag. 2147483648 is one
// more than a signed 32-bit integer can hold, and \xd9\xa3 is a decimal digit outside ASCII, which
// is not accepted as a number. 23:30 on 31 December 9999 at -05:00 is 04:30 UTC on the next day,
// which falls in the year 10000. The faultCode row is refused because an untyped 4 is a string.
// Member names are held to the same character rules as string values.
INSTANTIATE_TEST_SUITE_P(
    Bodies, XmlRpcRefusedTest,
    ::testing::Values(
        RefusedCase{"empty", ""}, RefusedCase{"html", "<html><body>Not a blog</body></html>"},
        RefusedCase{"truncated", result("<value><int>1</int></value>").left(60)},
        RefusedCase{
            "doctype_entities",
            "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\">]><methodResponse><params><param>"
            "<value><string>&a;</string></value></param></params></methodResponse>"},
        RefusedCase{"call_not_response", "<methodCall><methodName>m</methodName><params/></methodCall>"},
        RefusedCase{"no_params", "<methodResponse><params/></methodResponse>"},
        RefusedCase{"two_params",
                    "<methodResponse><params><param><value>a</value></param><param><value>b</value>"
                    "</param></params></methodResponse>"},
        RefusedCase{
            "params_and_fault",
            "<methodResponse><params><param><value>a</value></param></params><fault/></methodResponse>"},
        RefusedCase{"int_beyond_32_bits", result("<value><int>2147483648</int></value>")},
        RefusedCase{"int_not_a_number", result("<value><int>12a</int></value>")},
        RefusedCase{"int_unicode_digits", result("<value><int>\xd9\xa3</int></value>")},
        RefusedCase{"boolean_two", result("<value><boolean>2</boolean></value>")},
        RefusedCase{"boolean_word", result("<value><boolean>true</boolean></value>")},
        RefusedCase{"double_nan", result("<value><double>nan</double></value>")},
        RefusedCase{"double_overflow", result("<value><double>1e999</double></value>")},
        RefusedCase{"date_month_13",
                    result("<value><dateTime.iso8601>20241301T00:00:00</dateTime.iso8601></value>")},
        RefusedCase{"date_text", result("<value><dateTime.iso8601>yesterday</dateTime.iso8601></value>")},
        RefusedCase{"date_beyond_year_9999",
                    result("<value><dateTime.iso8601>99991231T23:30:00-05:00</dateTime.iso8601></value>")},
        RefusedCase{"base64_bad", result("<value><base64>@@@@</base64></value>")},
        RefusedCase{"unknown_type", result("<value><i8>5</i8></value>")},
        RefusedCase{"two_types_in_a_value", result("<value><int>1</int><int>2</int></value>")},
        RefusedCase{"text_beside_a_type", result("<value>x<int>1</int></value>")},
        RefusedCase{"elements_inside_a_string", result("<value><string>a<b/></string></value>")},
        RefusedCase{"control_character", result("<value><string>a&#1;b</string></value>")},
        RefusedCase{
            "control_character_in_name",
            result("<value><struct><member><name>&#2;</name><value>x</value></member></struct></value>")},
        RefusedCase{"member_without_name",
                    result("<value><struct><member><value>x</value></member></struct></value>")},
        RefusedCase{"member_with_two_names",
                    result("<value><struct><member><name>a</name><name>b</name></member></struct></value>")},
        RefusedCase{"array_without_data", result("<value><array><value>x</value></array></value>")},
        RefusedCase{"nil_with_text", result("<value><nil>x</nil></value>")},
        RefusedCase{"nested_beyond_the_limit", deeplyNested(80)},
        RefusedCase{"fault_without_struct",
                    "<methodResponse><fault><value><string>no</string></value></fault>"
                    "</methodResponse>"},
        RefusedCase{"fault_code_as_text",
                    "<methodResponse><fault><value><struct><member><name>faultCode</name><value>4</value>"
                    "</member></struct></value></fault></methodResponse>"}),
    [](const auto &row) { return std::string(row.param.name); });

// Covers three cases: a single-byte encoding, a two-byte one with a byte order mark, and a name no
// decoder is known for.
TEST(XmlRpcDecode, TheBodyIsReadInItsDeclaredEncoding)
{
    // The byte \xe9 is an e with an acute accent in ISO-8859-1, but followed by "<" it is not
    // valid UTF-8, so ignoring the declaration could not give the expected text.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><methodResponse><params><param>"
                              "<value><string>caf\xe9</string></value></param></params></methodResponse>";
    EXPECT_EQ(decodeResponse(latin1).value, QVariant(QStringLiteral("caf\u00e9")));

    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><methodResponse><params><param>"
                       "<value><string>\u2603</string></value></param></params></methodResponse>");
    // The declaration says UTF-16 without a byte order, so the mark at the start is what tells the
    // reader that the low byte comes first.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    EXPECT_EQ(decodeResponse(QByteArray(utf16.encode(text))).value, QVariant(QStringLiteral("\u2603")));

    const QByteArray unknown = "<?xml version='1.0' encoding='x-unheard-of'?><methodResponse><params><param>"
                               "<value>a</value></param></params></methodResponse>";
    // An encoding that is not known makes the reply malformed; it is not read as UTF-8 instead,
    // although this body is plain ASCII.
    EXPECT_EQ(decodeResponse(unknown).kind, Response::Malformed);
}

// Together with the refused row of 80 levels this brackets the limit: 60 levels have to be read,
// 80 must not be.
TEST(XmlRpcDecode, NestingWithinTheLimitIsRead)
{
    EXPECT_EQ(decodeResponse(deeplyNested(60)).kind, Response::Result);
}

// A fault is a well-formed reply, so it has a kind of its own and no error text is involved. Its
// code and text travel inside the value as a Fault, which callers detect with isFault() before
// taking it out.
TEST(XmlRpcDecode, AFaultIsAFaultValueNamedError)
{
    const Response response =
        decodeResponse("<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
                       "<member><name>faultCode</name><value><int>403</int></value></member>"
                       "<member><name>faultString</name><value><string>Incorrect username or "
                       "password.</string></value></member>"
                       "</struct></value></fault></methodResponse>");
    ASSERT_EQ(response.kind, Response::FaultReply) << response.error.toStdString();
    ASSERT_TRUE(platform::xmlrpc::isFault(response.value));
    const Fault fault = response.value.value<Fault>();
    EXPECT_EQ(fault.faultCode, 403);
    EXPECT_EQ(fault.faultString, QStringLiteral("Incorrect username or password."));
    EXPECT_EQ(fault.name(), QStringLiteral("Error"));
}

// The struct has a member called name with the text Error, the same text that Fault::name() gives.
// isFault() still has to say no, so a server's own data cannot pass for a fault.
TEST(XmlRpcDecode, AResultStructNamedErrorIsNotAFault)
{
    const Response response = decodeResponse(
        result("<value><struct><member><name>name</name><value>Error</value></member></struct></value>"));
    ASSERT_EQ(response.kind, Response::Result);
    EXPECT_FALSE(platform::xmlrpc::isFault(response.value));
}

// The markup is the value element alone, in UTF-8; WritesTheValue adds the fixed text around it.
struct EncodeCase {
    const char *name;
    QVariant value;
    const char *markup; // the <value> element written
};

class XmlRpcEncodeTest : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(XmlRpcEncodeTest, WritesTheValue)
{
    // The braces make a list of one parameter, so a row whose value is itself a list is written as
    // a single array and not as several parameters.
    const auto encoded = encodeCall(QStringLiteral("wp.getPage"), {GetParam().value});
    ASSERT_TRUE(encoded.ok()) << encoded.error.toStdString();
    // The whole request is compared, so the declaration, the order of the elements and the absence
    // of blanks between them are fixed too.
    EXPECT_EQ(encoded.bytes.toStdString(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                       "<methodCall><methodName>wp.getPage</methodName>"
                                                       "<params><param>") +
                                               GetParam().markup + "</param></params></methodCall>");
}

// Wider integer types are accepted as long as the value fits 32 bits. Doubles are written without
// an exponent, since XML-RPC has no form for one: 1.5e20 becomes 150000000000000000000. A date is
// converted to UTC and written without a zone, so 12:00 at 3600 seconds east becomes 11:00:00.
// Only the carriage return of "\r\n" becomes a reference, because a reader would turn a raw one
// into a line feed. QVariantMap is sorted by key, which puts a before b& whatever the order here.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlRpcEncodeTest,
    ::testing::Values(
        EncodeCase{"int", 42, "<value><int>42</int></value>"},
        EncodeCase{"unsigned_in_range", 7u, "<value><int>7</int></value>"},
        EncodeCase{"long_long_in_range", qlonglong(-5), "<value><int>-5</int></value>"},
        EncodeCase{"boolean", true, "<value><boolean>1</boolean></value>"},
        EncodeCase{"string_escaped", QStringLiteral("a<b>&\"c\"\r\n"),
                   "<value><string>a&lt;b&gt;&amp;\"c\"&#13;\n</string></value>"},
        EncodeCase{"string_empty", QStringLiteral(""), "<value><string/></value>"},
        EncodeCase{"string_non_ascii", QStringLiteral("caf\u00e9 \U0001F600"),
                   "<value><string>caf\xc3\xa9 \xf0\x9f\x98\x80</string></value>"},
        EncodeCase{"double_decimal_notation", 1.5e20,
                   "<value><double>150000000000000000000</double></value>"},
        EncodeCase{"double_small", 0.1, "<value><double>0.1</double></value>"},
        EncodeCase{"date_in_utc", QDateTime(QDate(2024, 7, 1), QTime(12, 0, 0), QTimeZone(3600)),
                   "<value><dateTime.iso8601>20240701T11:00:00</dateTime.iso8601></value>"},
        EncodeCase{"base64", QByteArray("\x00\xff", 2), "<value><base64>AP8=</base64></value>"},
        EncodeCase{"nil", QVariant::fromValue(nullptr), "<value><nil/></value>"},
        EncodeCase{"invalid_is_nil", QVariant(), "<value><nil/></value>"},
        EncodeCase{"struct",
                   QVariantMap{{QStringLiteral("b&"), 1}, {QStringLiteral("a"), QStringLiteral("x")}},
                   "<value><struct><member><name>a</name><value><string>x</string></value></member>"
                   "<member><name>b&amp;</name><value><int>1</int></value></member></struct></value>"},
        EncodeCase{"string_list_is_array", QStringList{QStringLiteral("x")},
                   "<value><array><data><value><string>x</string></value></data></array></value>"},
        EncodeCase{"array_empty", QVariantList{}, "<value><array><data/></array></value>"}),
    [](const auto &row) { return std::string(row.param.name); });

// There is no expected text: a row passes if encoding fails and leaves no bytes.
struct UnwritableCase {
    const char *name;
    QVariant value;
};

class XmlRpcUnwritableTest : public ::testing::TestWithParam<UnwritableCase>
{
};

TEST_P(XmlRpcUnwritableTest, IsAnError)
{
    // The value sits inside a struct that follows a valid parameter. The error therefore has to
    // come up from the nested level, and what was already written for the 1 must not be handed
    // out.
    const auto encoded =
        encodeCall(QStringLiteral("m"), {1, QVariantMap{{QStringLiteral("k"), GetParam().value}}});
    EXPECT_FALSE(encoded.ok());
    EXPECT_TRUE(encoded.bytes.isEmpty());
}

// 1 << 31 is 2147483648, one above the signed maximum, and 4294967295 fits 32 bits only when
// unsigned. XML 1.0 cannot hold the control characters \x01 and \x02 even as references, and a
// lone surrogate has no UTF-8 form. NaN, infinity, an invalid date and a QPoint have no XML-RPC
// form. The last row puts the bad character in a member's name, not in its value.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlRpcUnwritableTest,
    ::testing::Values(UnwritableCase{"int_beyond_32_bits", qlonglong(1) << 31},
                      UnwritableCase{"unsigned_beyond_32_bits", 4294967295u},
                      UnwritableCase{"nan", std::nan("")},
                      UnwritableCase{"infinity", std::numeric_limits<double>::infinity()},
                      UnwritableCase{"control_character", QStringLiteral("a\x01")},
                      UnwritableCase{"lone_surrogate", QString(QChar(0xD800))},
                      UnwritableCase{"invalid_date", QDateTime()}, UnwritableCase{"other_type", QPoint(1, 2)},
                      UnwritableCase{"name_with_control_character",
                                     QVariantMap{{QStringLiteral("\x02"), 1}}}),
    [](const auto &row) { return std::string(row.param.name); });

// The parameter list is empty, so the null method name is what makes the call fail.
TEST(XmlRpcEncode, NoMethodNameIsAnError)
{
    EXPECT_FALSE(encodeCall(QString(), {}).ok());
}

} // namespace
