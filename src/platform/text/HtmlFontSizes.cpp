#include "platform/text/HtmlFontSizes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace platform {

namespace {

// The markup is scanned by hand: compiling regular expressions for it cost more at start-up than
// laying out the first screen's text. Case, spaces and word characters are ASCII's, as they were
// in those expressions (Qt compiles them without Unicode properties).

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Whether `text` is `lower` (lower-case ASCII) in any ASCII case.
bool equalsIgnoringCase(QStringView text, QLatin1String lower)
{
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text[i].unicode();
        if (u >= u'A' && u <= u'Z')
            u += u'a' - u'A';
        if (u != char16_t(lower[i].unicode()))
            return false;
    }
    return true;
}

// Where a tag whose attributes start at `from` closes (its '>'), or -1 where it never does.
// Quoted runs may hold '>'; an unclosed quote leaves the tag open.
qsizetype tagEnd(QStringView html, qsizetype from)
{
    for (qsizetype p = from; p < html.size(); ++p) {
        const QChar c = html[p];
        if (c == u'>')
            return p;
        if (c == u'"' || c == u'\'') {
            p = html.indexOf(c, p + 1);
            if (p < 0)
                return -1;
        }
    }
    return -1;
}

// tagEnd() for every position from `base` on, found in one backward pass. Scanning afresh from
// every '<' would make text full of unclosed tags quadratic, so this takes over after the first.
class TagEnds
{
public:
    TagEnds(QStringView html, qsizetype base) : m_base(base), m_ends(html.size() - base + 1, -1)
    {
        qsizetype nextDouble = -1;
        qsizetype nextSingle = -1;
        for (qsizetype p = html.size() - 1; p >= base; --p) {
            const QChar c = html[p];
            qsizetype &end = m_ends[p - base];
            if (c == u'>') {
                end = p;
            } else if (c == u'"') {
                end = nextDouble < 0 ? -1 : at(nextDouble + 1);
                nextDouble = p;
            } else if (c == u'\'') {
                end = nextSingle < 0 ? -1 : at(nextSingle + 1);
                nextSingle = p;
            } else {
                end = at(p + 1);
            }
        }
    }

    qsizetype at(qsizetype p) const { return m_ends[p - m_base]; }

private:
    qsizetype m_base;
    std::vector<qsizetype> m_ends;
};

// One attribute of a tag: `name`, or `name=value` with spaces allowed around '='.
struct Attribute {
    QStringView text;
    QStringView name;
    QStringView value; // null where there is none
};

bool endsName(QChar c)
{
    return isSpace(c) || c == u'=' || c == u'/';
}

// Reads the next attribute at or after `pos` and moves `pos` past it; false where none is left.
// A name runs up to a space, '=' or '/'; a value is a quoted run or a run up to a space, quote
// or '>'. Where no value can follow the '=', the attribute is the name alone.
bool nextAttribute(QStringView attributes, qsizetype &pos, Attribute &attribute)
{
    const qsizetype size = attributes.size();
    while (pos < size && endsName(attributes[pos]))
        ++pos;
    if (pos == size)
        return false;
    const qsizetype start = pos;
    while (pos < size && !endsName(attributes[pos]))
        ++pos;
    attribute.name = attributes.sliced(start, pos - start);
    attribute.value = {};
    qsizetype p = pos;
    while (p < size && isSpace(attributes[p]))
        ++p;
    if (p < size && attributes[p] == u'=') {
        ++p;
        while (p < size && isSpace(attributes[p]))
            ++p;
        qsizetype end = -1;
        const QChar c = p < size ? attributes[p] : u'>'; // the end starts no value, like '>'
        if (c == u'"' || c == u'\'') {
            if (const qsizetype close = attributes.indexOf(c, p + 1); close >= 0)
                end = close + 1;
        } else if (c != u'>') {
            end = p;
            while (end < size && !isSpace(attributes[end]) && attributes[end] != u'"' &&
                   attributes[end] != u'\'' && attributes[end] != u'>')
                ++end;
        }
        if (end >= 0) {
            attribute.value = attributes.sliced(p, end - p);
            pos = end;
        }
    }
    attribute.text = attributes.sliced(start, pos - start);
    return true;
}

QStringView unquoted(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
        return value.sliced(1, value.size() - 2);
    return value;
}

// The opening tag again, its size (if any) as a style font size in points, which the layout's
// 72-dpi device makes pixels.
QString openingTag(QStringView attributes, double enclosing, double &size)
{
    QString kept;
    QString style;
    bool sized = false;
    size = enclosing;
    qsizetype pos = 0;
    for (Attribute a; nextAttribute(attributes, pos, a);) {
        if (equalsIgnoringCase(a.name, QLatin1String("size"))) {
            const QStringView value = unquoted(a.value).trimmed();
            bool ok = false;
            const double n = value.toDouble(&ok);
            if (!ok || !std::isfinite(n))
                continue;
            const bool relative = value.startsWith(u'+') || value.startsWith(u'-');
            size = std::clamp(relative ? enclosing + n : n, MARKUP_FONT_SIZE_MIN, MARKUP_FONT_SIZE_MAX);
            sized = true;
        } else if (equalsIgnoringCase(a.name, QLatin1String("style"))) {
            style = unquoted(a.value).toString();
        } else {
            kept += u' ';
            kept += a.text;
        }
    }
    if (sized)
        style = QStringLiteral("font-size:%1pt;").arg(size, 0, 'g', 10) + style;
    if (!style.isEmpty()) {
        const QChar quote = style.contains(u'"') ? u'\'' : u'"';
        kept += QStringLiteral(" style=") + quote + style + quote;
    }
    return QStringLiteral("<font") + kept + u'>';
}

} // namespace

QString pixelFontSizes(const QString &html, double baseSize)
{
    // Text that is not valid UTF-16 has always been passed through untouched.
    if (!html.contains(QLatin1String("font"), Qt::CaseInsensitive) || !html.isValidUtf16())
        return html;
    const QStringView text(html);
    QString out;
    out.reserve(html.size() + 32);
    // The size in force inside each open font tag.
    std::vector<double> sizes{baseSize};
    std::optional<TagEnds> ends;
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const bool closing = at + 1 < text.size() && text[at + 1] == u'/';
        const qsizetype word = at + 1 + (closing ? 1 : 0);
        const qsizetype attributes = word + 4;
        if (attributes > text.size() || !equalsIgnoringCase(text.sliced(word, 4), QLatin1String("font")) ||
            (attributes < text.size() && isWordChar(text[attributes])))
            continue;
        const qsizetype end = ends ? ends->at(attributes) : tagEnd(text, attributes);
        if (end < 0) {
            if (!ends)
                ends.emplace(text, attributes);
            continue;
        }
        out += text.sliced(done, at - done);
        done = end + 1;
        if (closing) {
            if (sizes.size() > 1)
                sizes.pop_back();
            out += text.sliced(at, end + 1 - at);
        } else {
            double size = sizes.back();
            out += openingTag(text.sliced(attributes, end - attributes), sizes.back(), size);
            sizes.push_back(size);
        }
        at = end;
    }
    out += text.sliced(done);
    return out;
}

} // namespace platform
