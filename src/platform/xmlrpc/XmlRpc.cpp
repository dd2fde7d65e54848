#include "platform/xmlrpc/XmlRpc.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::xmlrpc {

using platform::xml::XmlNode;

namespace {

using platform::xml::isXmlSpace;

bool isBlankText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), isXmlSpace);
}

// XML 1.0 carries tab, line feed, carriage return and everything from U+0020 except lone
// surrogates, U+FFFE and U+FFFF.
bool carriableInXml(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid pair is stepped over as one character. U+1F600 is stored as D83D DE00; without
        // the extra ++i the next round would meet DE00 by itself and refuse it as a lone
        // surrogate.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

XmlNode element(const char *name, std::vector<XmlNode> children = {})
{
    return XmlNode::element(QString::fromLatin1(name), std::move(children));
}

XmlNode textElement(const char *name, const QString &text)
{
    // An empty text gets no text node, so it is written as a self-closing element such as
    // <string/>.
    if (text.isEmpty())
        return element(name);
    return element(name, {XmlNode::textNode(text)});
}

// Shortest decimal notation that reads back as the same double; XML-RPC allows no exponent.
QString decimal(double value)
{
    // Fixed notation writes out all the zeros: the largest doubles have 309 digits before the
    // point and the smallest need over 320 after it, so the buffer leaves ample room. 1e21 becomes
    // a 1 with 21 zeros, and 0.25 stays "0.25".
    char buffer[1100];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return QString::fromLatin1(buffer, end - buffer);
}

// Keeps the first reason a walk gave up.
struct FirstError {
    QString error;

    // Returns false whatever happens, so that callers can report and leave in one statement. Since
    // only the first reason is kept, the innermost one survives while the walk unwinds.
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }
};

struct Encoder : FirstError {
    bool text(const QString &value, const char *what)
    {
        if (!carriableInXml(value))
            return fail(
                QStringLiteral("%1 holds a character that XML cannot carry").arg(QLatin1String(what)));
        return true;
    }

    bool integer(qint64 n, XmlNode &out)
    {
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return fail(QStringLiteral("an integer beyond 32 bits has no XML-RPC form"));
        out = textElement("int", QString::number(n));
        return true;
    }

    bool value(const QVariant &v, XmlNode &out, int depth)
    {
        // One more level of values adds three levels of elements (value, array, data or value,
        // struct, member). MaxDepth counts elements, as in the parse of a response, so it is
        // divided by three to count values. The outermost value has depth 1.
        if (depth > MaxDepth / 3)
            return fail(QStringLiteral("values nested too deeply"));
        XmlNode typed;
        if (!typedValue(v, typed, depth))
            return false;
        out = element("value", {std::move(typed)});
        return true;
    }

    bool typedValue(const QVariant &v, XmlNode &out, int depth)
    {
        switch (v.typeId()) {
        // A variant without a value and an explicit nullptr both become nil, so the difference
        // between them is not transmitted.
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            out = element("nil");
            return true;
        case QMetaType::Bool:
            out = textElement("boolean", v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            return true;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return integer(v.toLongLong(), out);
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong n = v.toULongLong();
            // Compared while still unsigned: the largest 64-bit value, 2^64 − 1, would turn into
            // −1 when cast to qint64 and then pass the range check in integer().
            if (n > qulonglong(std::numeric_limits<qint32>::max()))
                return fail(QStringLiteral("an integer beyond 32 bits has no XML-RPC form"));
            return integer(qint64(n), out);
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            // A float is widened first and written with the digits of the double: 0.1f goes out as
            // 0.10000000149011612.
            const double d = v.toDouble();
            if (!std::isfinite(d))
                return fail(QStringLiteral("NaN and infinity have no XML-RPC form"));
            out = textElement("double", decimal(d));
            return true;
        }
        case QMetaType::QString: {
            const QString s = v.toString();
            if (!text(s, "a text"))
                return false;
            out = textElement("string", s);
            return true;
        }
        case QMetaType::QByteArray:
            out = textElement("base64", QString::fromLatin1(v.toByteArray().toBase64()));
            return true;
        case QMetaType::QDateTime: {
            const QDateTime when = v.toDateTime();
            if (!when.isValid())
                return fail(QStringLiteral("an invalid date has no XML-RPC form"));
            // The text carries no zone, so the time is moved to UTC first: 14:08:55 at +01:00 is
            // written as 13:08:55. Fractions of a second are dropped. readDateTime() takes a text
            // without a zone as UTC, which matches.
            out =
                textElement("dateTime.iso8601", when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HH:mm:ss")));
            return true;
        }
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: {
            std::vector<XmlNode> members;
            // A hash is turned into a map as well, so members are written in the order of their
            // names, whatever order the hash had.
            const QVariantMap map = v.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (!text(it.key(), "a member name"))
                    return false;
                XmlNode memberValue;
                if (!value(it.value(), memberValue, depth + 1))
                    return false;
                members.push_back(element("member", {textElement("name", it.key()), std::move(memberValue)}));
            }
            out = element("struct", std::move(members));
            return true;
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            std::vector<XmlNode> items;
            // A string list is read as a list of variants, so its entries pass through the same
            // checks as other texts. An empty list still gets its <data> element.
            for (const QVariant &item : v.toList()) {
                XmlNode itemValue;
                if (!value(item, itemValue, depth + 1))
                    return false;
                items.push_back(std::move(itemValue));
            }
            out = element("array", {element("data", std::move(items))});
            return true;
        }
        // The map stands for the record itself and not for something inside it, so the depth stays
        // the same. The recursion ends after this one step, because the converted value is a
        // QVariantMap and has its own case above.
        default:
            // A record type that converts to a map (registered by its owner) goes as its struct.
            if (v.canConvert<QVariantMap>())
                return typedValue(v.toMap(), out, depth);
            return fail(QStringLiteral("a value of type %1 has no XML-RPC form")
                            .arg(QString::fromLatin1(v.metaType().name())));
        }
    }
};

// ---- reading

using pugi::xml_node;

bool isElement(const xml_node &node)
{
    return node.type() == pugi::node_element;
}

bool isText(const xml_node &node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Element names are compared without their prefix.
bool named(const xml_node &node, const char *name)
{
    return std::strcmp(platform::xml::localName(node.name()), name) == 0;
}

// The element children of a node: how many, the first two, and whether text other than blanks
// stands beside them.
struct Elements {
    int count = 0;
    xml_node first;
    xml_node second;
    bool text = false;

    explicit Elements(const xml_node &node)
    {
        for (xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isElement(child)) {
                if (count == 0)
                    first = child;
                else if (count == 1)
                    second = child;
                ++count;
            } else if (isText(child) && !platform::xml::isBlank(child.value())) {
                text = true;
            }
        }
    }
    bool only(const char *name) const { return !text && count == 1 && named(first, name); }
};

// The joined text of a node that holds only text.
bool textOnly(const xml_node &node, QString &out)
{
    for (xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (isElement(child))
            return false;
        if (isText(child))
            out += QString::fromUtf8(child.value());
    }
    return true;
}

// Builds the values straight from the parsed tree. Each converted array item and struct member
// is removed from the tree at once, so that the tree's memory goes back as the values grow.
struct Decoder : FirstError {
    // `node` is a <value> element.
    bool value(const xml_node &node, QVariant &out)
    {
        const Elements typed(node);
        if (typed.text) {
            // Text beside an element, or text alone: only the latter is a (string) value.
            QString text;
            if (!textOnly(node, text))
                return fail(QStringLiteral("a value holds both text and elements"));
            return untyped(text, out);
        }
        if (typed.count == 0) {
            QString text;
            textOnly(node, text);
            return untyped(text, out);
        }
        if (typed.count > 1)
            return fail(QStringLiteral("a value holds more than one element"));
        return typedValue(typed.first, out);
    }

    // A value without a type element is a string.
    bool untyped(const QString &text, QVariant &out)
    {
        if (!carriableInXml(text))
            return fail(QStringLiteral("a value holds a character that XML cannot carry"));
        out = text;
        return true;
    }

    bool typedValue(const xml_node &node, QVariant &out)
    {
        const char *typeName = platform::xml::localName(node.name());
        if (std::strcmp(typeName, "struct") == 0)
            return structValue(node, out);
        if (std::strcmp(typeName, "array") == 0)
            return arrayValue(node, out);
        const QString type = QString::fromUtf8(typeName);
        QString text;
        if (!textOnly(node, text))
            return fail(QStringLiteral("<%1> holds elements").arg(type));
        if (!carriableInXml(text))
            return fail(QStringLiteral("<%1> holds a character that XML cannot carry").arg(type));
        if (type == QLatin1String("string")) {
            out = text;
            return true;
        }
        if (type == QLatin1String("nil")) {
            if (!isBlankText(text))
                return fail(QStringLiteral("<nil> holds text"));
            out = QVariant::fromValue(nullptr);
            return true;
        }
        const QString t = platform::xml::trimXmlSpace(text);
        if (type == QLatin1String("int") || type == QLatin1String("i4")) {
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,20}$"));
            bool ok = false;
            const qlonglong n = whole.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
            if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                return fail(QStringLiteral("<%1> is not a 32-bit integer").arg(type));
            out = int(n);
            return true;
        }
        if (type == QLatin1String("boolean")) {
            if (t != QLatin1String("0") && t != QLatin1String("1"))
                return fail(QStringLiteral("<boolean> is neither 0 nor 1"));
            out = t == QLatin1String("1");
            return true;
        }
        if (type == QLatin1String("double")) {
            static const QRegularExpression number(
                QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
            bool ok = false;
            const double d = number.match(t).hasMatch() ? t.toDouble(&ok) : 0.0;
            if (!ok || !std::isfinite(d))
                return fail(QStringLiteral("<double> is not a finite number"));
            out = d;
            return true;
        }
        if (type == QLatin1String("dateTime.iso8601")) {
            const std::optional<QDateTime> when = readDateTime(t);
            if (!when)
                return fail(QStringLiteral("<dateTime.iso8601> is not a date and time"));
            out = *when;
            return true;
        }
        if (type == QLatin1String("base64")) {
            QByteArray compact = text.toLatin1();
            compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
            const auto decoded =
                QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return fail(QStringLiteral("<base64> is not base64"));
            out = *decoded;
            return true;
        }
        return fail(QStringLiteral("unknown value type <%1>").arg(type.left(40)));
    }

    bool structValue(xml_node node, QVariant &out)
    {
        if (Elements(node).text)
            return fail(QStringLiteral("<struct> holds text"));
        QVariantMap map;
        for (xml_node member = node.first_child(); member;) {
            const xml_node next = member.next_sibling();
            if (isElement(member)) {
                const Elements parts(member);
                if (!named(member, "member") || parts.text || parts.count != 2)
                    return fail(QStringLiteral("a <struct> member is not a name and a value"));
                const bool nameFirst = named(parts.first, "name");
                const xml_node name = nameFirst ? parts.first : parts.second;
                const xml_node memberValue = nameFirst ? parts.second : parts.first;
                QString key;
                if (!named(name, "name") || !named(memberValue, "value") || !textOnly(name, key))
                    return fail(QStringLiteral("a <struct> member is not a name and a value"));
                if (!carriableInXml(key))
                    return fail(QStringLiteral("a member name holds a character that XML cannot carry"));
                QVariant item;
                if (!value(memberValue, item))
                    return false;
                map.insert(key, item);
            }
            node.remove_child(member);
            member = next;
        }
        out = map;
        return true;
    }

    bool arrayValue(const xml_node &node, QVariant &out)
    {
        const Elements wrapper(node);
        if (!wrapper.only("data"))
            return fail(QStringLiteral("<array> does not hold one <data>"));
        xml_node data = wrapper.first;
        const Elements items(data);
        if (items.text)
            return fail(QStringLiteral("<data> holds text"));
        QVariantList list;
        list.reserve(items.count);
        for (xml_node item = data.first_child(); item;) {
            const xml_node next = item.next_sibling();
            if (isElement(item)) {
                if (!named(item, "value"))
                    return fail(QStringLiteral("<data> holds something other than values"));
                QVariant v;
                if (!value(item, v))
                    return false;
                list.append(std::move(v));
            }
            data.remove_child(item);
            item = next;
        }
        out = list;
        return true;
    }

    // The one <value> inside `node`, or a null node.
    static xml_node onlyValue(const xml_node &node)
    {
        const Elements children(node);
        return children.only("value") ? children.first : xml_node();
    }
};

// The body as UTF-8 in bytes of its own, and where its markup starts (after a byte-order mark):
// by its byte-order mark, else by the encoding its XML declaration names, else as UTF-8; nothing
// for an encoding that cannot be read. A UTF-8 body is kept as it is.
std::optional<std::pair<QByteArray, qsizetype>> utf8Body(QByteArray body)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(body);
    if (!encoding) {
        static const QRegularExpression declared(
            QStringLiteral("^\\s*<\\?xml\\s[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]{1,40})[\"']"));
        const QRegularExpressionMatch m =
            declared.match(QString::fromLatin1(body.first(std::min<qsizetype>(body.size(), 200))));
        if (m.hasMatch()) {
            encoding = QStringConverter::encodingForName(m.captured(1).toLatin1().constData());
            if (!encoding)
                return std::nullopt;
        }
    }
    if (encoding.value_or(QStringConverter::Utf8) == QStringConverter::Utf8) {
        const qsizetype mark = body.startsWith("\xef\xbb\xbf") ? 3 : 0;
        return std::pair(std::move(body), mark);
    }
    QStringDecoder decoder(*encoding);
    return std::pair(QString(decoder.decode(body)).toUtf8(), qsizetype(0));
}

} // namespace

std::optional<QDateTime> readDateTime(const QString &text)
{
    // 19980717T14:08:55, 1998-07-17T14:08:55, 19980717T140855, with optional fractions (dropped:
    // the format's times are whole seconds) and a zone ("Z", "+01:00", "-0500").
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-?([0-9]{2})-?([0-9]{2})T([0-9]{2}):?([0-9]{2}):?([0-9]{2})(?:\\.[0-9]{1,"
                       "9})?(Z|[+-][0-9]{2}:?[0-9]{2})?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks digits only. 19980231T10:00:00 matches it, but there is no 31 February,
    // so the date is invalid; an hour of 24 fails in the same way through QTime.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = m.captured(7);
    // Stays 0 for "Z" and also when no zone is given, so such times are taken as UTC.
    int offsetSeconds = 0;
    if (!zone.isEmpty() && zone != QLatin1String("Z")) {
        // Without sign and colon both spellings look alike: "+01:00" becomes "0100", hence 1 hour,
        // 0 minutes and +3600 seconds, and "-0500" gives −18000.
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone[0] == QLatin1Char('-') ? -1 : 1);
    }
    // Removes the offset: 14:08:55+01:00 becomes 13:08:55 UTC. This can change the year, so the
    // range is checked on the result: 99991231T23:30:00-01:00 falls into the year 10000 and is
    // refused.
    const QDateTime utc = QDateTime(date, time, QTimeZone(offsetSeconds)).toUTC();
    // Only four-digit years can be written again.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return std::nullopt;
    return utc;
}

EncodeResult encodeCall(const QString &methodName, const QVariantList &params)
{
    EncodeResult result;
    Encoder encoder;
    // An empty name is caught before the encoder runs, so an empty encoder.error tells that case
    // from a name with forbidden characters.
    if (methodName.isEmpty() || !encoder.text(methodName, "the method name")) {
        result.error = encoder.error.isEmpty() ? QStringLiteral("no method name") : encoder.error;
        return result;
    }
    // Parameters are positional, so they keep the order of the list. The first one that cannot be
    // encoded ends the call, with bytes still empty.
    std::vector<XmlNode> paramNodes;
    for (const QVariant &param : params) {
        XmlNode v;
        if (!encoder.value(param, v, 1)) {
            result.error = encoder.error;
            return result;
        }
        paramNodes.push_back(element("param", {std::move(v)}));
    }
    const XmlNode call = element(
        "methodCall", {textElement("methodName", methodName), element("params", std::move(paramNodes))});
    // The declaration names UTF-8 and has to agree with the toUtf8() that produces the rest.
    result.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + call.toMarkup().toUtf8();
    return result;
}

Response decodeResponse(QByteArrayView body)
{
    return decodeResponseInPlace(body.toByteArray());
}

Response decodeResponseInPlace(QByteArray body)
{
    Response response;
    std::optional<std::pair<QByteArray, qsizetype>> markup = utf8Body(std::move(body));
    if (!markup) {
        response.error = QStringLiteral("the body's character encoding is not supported");
        return response;
    }
    auto &[bytes, start] = *markup;
    pugi::xml_document document;
    QString why;
    const xml_node root =
        platform::xml::parseInPlace(document, bytes.data() + start, std::size_t(bytes.size() - start),
                                    MaxDepth, platform::xml::TextSpace::KeepContent, why);
    if (!root) {
        response.error = QStringLiteral("not XML: ") + why;
        return response;
    }
    Decoder decoder;
    const Elements parts(root);
    if (!named(root, "methodResponse") || parts.text || parts.count != 1) {
        response.error = QStringLiteral("not a <methodResponse> with one part");
        return response;
    }
    const xml_node part = parts.first;
    if (named(part, "params")) {
        const Elements params(part);
        const xml_node v = params.only("param") ? Decoder::onlyValue(params.first) : xml_node();
        if (!v) {
            response.error = QStringLiteral("<params> does not hold one value");
            return response;
        }
        if (!decoder.value(v, response.value)) {
            response.value.clear();
            response.error = decoder.error;
            return response;
        }
        response.kind = Response::Result;
        return response;
    }
    if (named(part, "fault")) {
        const xml_node v = Decoder::onlyValue(part);
        QVariant decoded;
        if (!v || !decoder.value(v, decoded) || decoded.typeId() != QMetaType::QVariantMap) {
            response.error = QStringLiteral("<fault> does not hold a struct");
            return response;
        }
        const QVariantMap map = decoded.toMap();
        const QVariant code = map.value(QStringLiteral("faultCode"));
        const QVariant text = map.value(QStringLiteral("faultString"));
        if ((code.isValid() && code.typeId() != QMetaType::Int) ||
            (text.isValid() && text.typeId() != QMetaType::QString)) {
            response.error = QStringLiteral("<fault> members have the wrong types");
            return response;
        }
        response.kind = Response::FaultReply;
        response.value = QVariant::fromValue(Fault{code.toInt(), text.toString()});
        return response;
    }
    response.error = QStringLiteral("<methodResponse> holds neither <params> nor <fault>");
    return response;
}

} // namespace platform::xmlrpc
