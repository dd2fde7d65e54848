#include "platform/text/HtmlFontSizes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// An opening or closing font tag; quoted attribute values may hold '>'.
const QRegularExpression &fontTag()
{
    static const QRegularExpression re(QStringLiteral(R"(<(/?)font\b((?:[^>"']|"[^"]*"|'[^']*')*)>)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &attribute()
{
    static const QRegularExpression re(
        QStringLiteral(R"(([^\s=/]+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s"'>]+))?)"));
    return re;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

// The opening tag again, its size (if any) as a style font size in points, which the layout's
// 72-dpi device makes pixels.
QString openingTag(const QString &attributes, double enclosing, double &size)
{
    QString kept;
    QString style;
    bool sized = false;
    size = enclosing;
    for (auto it = attribute().globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        if (name == QLatin1String("size")) {
            const QString value = unquoted(m.captured(2)).trimmed();
            bool ok = false;
            const double n = value.toDouble(&ok);
            if (!ok || !std::isfinite(n))
                continue;
            const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            size = std::clamp(relative ? enclosing + n : n, MARKUP_FONT_SIZE_MIN, MARKUP_FONT_SIZE_MAX);
            sized = true;
        } else if (name == QLatin1String("style")) {
            style = unquoted(m.captured(2));
        } else {
            kept += QLatin1Char(' ') + m.captured(0);
        }
    }
    if (sized)
        style = QStringLiteral("font-size:%1pt;").arg(size, 0, 'g', 10) + style;
    if (!style.isEmpty()) {
        const QChar quote = style.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
        kept += QStringLiteral(" style=") + quote + style + quote;
    }
    return QStringLiteral("<font") + kept + QLatin1Char('>');
}

} // namespace

QString pixelFontSizes(const QString &html, double baseSize)
{
    if (!html.contains(QLatin1String("font"), Qt::CaseInsensitive))
        return html;
    QString out;
    out.reserve(html.size() + 32);
    // The size in force inside each open font tag.
    std::vector<double> sizes{baseSize};
    qsizetype done = 0;
    for (auto it = fontTag().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        if (!m.captured(1).isEmpty()) {
            if (sizes.size() > 1)
                sizes.pop_back();
            out += m.captured(0);
            continue;
        }
        double size = sizes.back();
        out += openingTag(m.captured(2), sizes.back(), size);
        sizes.push_back(size);
    }
    out += QStringView(html).mid(done);
    return out;
}

} // namespace platform
