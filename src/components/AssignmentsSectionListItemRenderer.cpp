/*
 * Measures, shortens and draws one assignment row. The static helpers give column widths, row
 * heights and laid-out text; shortenedTopic, sizeHint and paint all work from them, so a topic cut
 * to fit is measured with the same format and width it is drawn with. Horizontal column sizes
 * follow SCALE_X, while text, heights and the left margin follow SCALE_Average. Heading rows are
 * passed to the base renderer for both size and drawing.
 */
#include "components/AssignmentsSectionListItemRenderer.h"

#include "components/SectionList.h"
#include "model/Constants.h"
#include "platform/text/TextBlock.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace {

// A zero, negative, infinite or NaN scale becomes 1, so a scale that is not set up yet cannot
// collapse the columns or the text.
double scaleOr1(double s)
{
    return std::isfinite(s) && s > 0 ? s : 1;
}

double sx()
{
    return scaleOr1(Constants::SCALE_X);
}

double sa()
{
    return scaleOr1(Constants::SCALE_Average);
}

platform::TextFormat columnFormat()
{
    platform::TextFormat f;
    f.font = QApplication::font().family();
    f.size = 11 * sa();
    f.color = Qt::white;
    return f;
}

} // namespace

AssignmentsSectionListItemRenderer::AssignmentsSectionListItemRenderer(QObject *parent)
    : SectionListItemRenderer(parent)
{}

AssignmentsSectionListItemRenderer *AssignmentsInnerClass0::newInstance(QObject *parent)
{
    auto *renderer = new AssignmentsSectionListItemRenderer(parent);
    renderer->setNormalLabelField(QStringLiteral("label"));
    renderer->setSectionField(QStringLiteral("section"));
    renderer->backgroundNumber = 1;
    return renderer;
}

double AssignmentsSectionListItemRenderer::topicWidth()
{
    return 164 * sx();
}

double AssignmentsSectionListItemRenderer::attemptsWidth()
{
    return 64 * sx();
}

double AssignmentsSectionListItemRenderer::expiryWidth()
{
    return 70 * sx();
}

double AssignmentsSectionListItemRenderer::loadingWidth()
{
    return 300 * sx();
}

double AssignmentsSectionListItemRenderer::rowHeight(bool enabled)
{
    return (enabled ? 55 : 53) * sa();
}

platform::TextBlock AssignmentsSectionListItemRenderer::columnText(const QString &text, double width)
{
    platform::TextBlock block(columnFormat());
    block.setText(text);
    // The wrap width is kept to at least 1, whatever the caller passes.
    block.setMultiline(std::max(1.0, width));
    return block;
}

// Divides the block's height by that of a single "X" in the same format, so 42 over 14 gives 3
// lines. Rounding absorbs small fractions in the measured heights, and a line height of 0 gives 0
// instead of a division by zero.
int AssignmentsSectionListItemRenderer::lineCount(const platform::TextBlock &block)
{
    platform::TextBlock one(block.format());
    one.setText(QStringLiteral("X"));
    const double line = one.textHeight();
    return line > 0 ? int(std::lround(block.textHeight() / line)) : 0;
}

QString AssignmentsSectionListItemRenderer::shortenedTopic(const QString &topic)
{
    const double width = topicWidth();
    const auto fits = [width](const QString &text) {
        return lineCount(columnText(text, width)) <= MAX_TOPIC_LINES;
    };
    if (fits(topic))
        return topic;
    // Longer prefixes take at least as many lines, so the longest that fits is found by halving.
    const QString dots = QStringLiteral("...");
    // While halving, the prefix of length `low` is known to fit with the dots, and no prefix
    // longer than `high` needs trying. The check of the dots alone makes this true for `low` = 0.
    qsizetype low = 0;
    // Leaving out three characters pays for the dots, so the result is never longer than a topic
    // of three or more characters; shorter topics start at 0.
    qsizetype high = std::max<qsizetype>(0, topic.size() - 3);
    if (!fits(dots))
        return dots;
    while (low < high) {
        // Rounds up so that the range always shrinks: with `low` 4 and `high` 5 it tries 5, where
        // rounding down would try 4 again without end. For a 20-character topic `high` is 17 and
        // the first try is 9.
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(topic.left(mid) + dots))
            low = mid;
        else
            high = mid - 1;
    }
    return topic.left(low) + dots;
}

QSize AssignmentsSectionListItemRenderer::sizeHint(const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    if (isHeaderRow(index))
        return SectionListItemRenderer::sizeHint(option, index);
    const QVariantMap row = index.data(SectionList::RowDataRole).toMap();
    // Falls back to the widget's width, then to 320, when the option carries no width yet.
    const double width = option.rect.width() > 0 ? option.rect.width()
                         : option.widget         ? option.widget->width()
                                                 : 320;
    const bool enabled = row.value(QStringLiteral("but_enabled"), true).toBool();
    // Rounded up so the row has room for a fractional height: at a scale of 1.1 an enabled row is
    // 60.5 high and gets 61.
    return QSize(int(width), int(std::ceil(rowHeight(enabled))));
}

void AssignmentsSectionListItemRenderer::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    if (isHeaderRow(index)) {
        SectionListItemRenderer::paint(painter, option, index);
        return;
    }
    const QVariantMap row = index.data(SectionList::RowDataRole).toMap();
    const bool enabled = row.value(QStringLiteral("but_enabled"), true).toBool();
    const double s = sa();
    const double x = sx();
    const QRectF r = option.rect;
    const double w = r.width();
    const double h = rowHeight(enabled);

    painter->save();
    painter->translate(r.topLeft());
    painter->setOpacity(enabled ? 1 : 0.5);
    painter->setRenderHint(QPainter::Antialiasing, false);

    // The bar ends 3 units above the row's bottom and the dark line starts there: at scale 1 an
    // enabled row has its bar from 0 to 52 and the line from 52 to 53. Antialiasing stays off
    // until both are drawn, which keeps their edges hard.
    paintBar(painter, QRectF(0, 0, w, h - 3 * s), enabled && isPressedSelection(option, index));
    painter->fillRect(QRectF(0, h - 3 * s, w, 1), QColor(0, 0, 0, 102));

    painter->setRenderHint(QPainter::Antialiasing, true);
    const double left = PADDING_LEFT * s;
    const double top = 7 * s;
    // Set by the list's setLoadingMessage; the loading text then replaces all three columns.
    if (row.value(QStringLiteral("loading")).toBool()) {
        columnText(LOADING_TEXT, loadingWidth()).paint(painter, QPointF(left, top));
    } else {
        const QString topic = row.value(normalLabelField()).toString();
        const QString date = row.value(QStringLiteral("date")).toString();
        const platform::TextBlock topicText = columnText(topic, topicWidth());
        // An expired row's topic column is as high as its text; others stop at 50 units.
        const double columnHeight = topic.isEmpty()                           ? 0
                                    : date.endsWith(QLatin1String("Expired")) ? topicText.height()
                                                                              : 50 * s;
        painter->save();
        // The clip spans the full width, so the height chosen from the topic cuts the attempts and
        // expiry columns too. With an empty topic it ends at `top`, where the text of all three
        // would begin.
        painter->setClipRect(QRectF(0, 0, w, top + columnHeight));
        topicText.paint(painter, QPointF(left, top));
        // At SCALE_X 1 attempts start at 164 + 17 = 181 and expiry at 64 + 164 + 22 = 250, which
        // with its width of 70 ends at 320.
        columnText(row.value(QStringLiteral("attempts")).toString(), attemptsWidth())
            .paint(painter, QPointF(topicWidth() + 17 * x, top));
        columnText(date, expiryWidth()).paint(painter, QPointF(attemptsWidth() + topicWidth() + 22 * x, top));
        painter->restore();
    }
    painter->restore();
}
