/*
 * Measures and paints rows from the map each one keeps under SectionList::RowDataRole. sizeHint()
 * and paint() both get their text block from label(), so a row is measured with the same font and
 * wrapping it is drawn with, provided the width is the same. Item rows get a coloured bar, and
 * every row gets a thin line at its bottom; lengths and font sizes scale by sa().
 */
#include "components/SectionListItemRenderer.h"

#include "components/SectionList.h"
#include "model/Constants.h"
#include "platform/display/TextField.h"
#include "platform/text/TextBlock.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// A zero, negative or non-finite scale becomes 1, so that rows and fonts never collapse to
// nothing.
double sa()
{
    const double s = Constants::SCALE_Average;
    return std::isfinite(s) && s > 0 ? s : 1;
}

QVariantMap rowMap(const QModelIndex &index)
{
    return index.data(SectionList::RowDataRole).toMap();
}

} // namespace

SectionListItemRenderer::SectionListItemRenderer(QObject *parent) : QStyledItemDelegate(parent)
{}

// The list keeps a section field of its own; both must hold the same name, or rows drawn as
// headers could still be selected. The size hint signal is needed because headers use another font
// and so another height.
void SectionListItemRenderer::setSectionField(const QString &field)
{
    if (field == _sectionField)
        return;
    _sectionField = field;
    emit sizeHintChanged(QModelIndex());
}

// Tests a different field from isHeaderRow(), so a row can be both or neither; label() then treats
// a row that is both as a header.
bool SectionListItemRenderer::isItemRow(const QModelIndex &index) const
{
    return SectionList::countsAsTrue(rowMap(index).value(_normalLabelField));
}

bool SectionListItemRenderer::isHeaderRow(const QModelIndex &index) const
{
    return SectionList::countsAsTrue(rowMap(index).value(_sectionField));
}

platform::TextBlock SectionListItemRenderer::label(const QModelIndex &index, double rowWidth) const
{
    const QVariantMap data = rowMap(index);
    platform::TextFormat f;
    f.font = QApplication::font().family();
    const bool header = isHeaderRow(index);
    if (header) {
        f.size = 14 * sa();
        f.bold = true;
        f.color = Qt::black;
    } else {
        f.size = 12 * sa();
        f.color = Qt::white;
    }
    platform::TextBlock block(f);
    const QString text = data.value(header ? _sectionField : _normalLabelField).toString();
    // Header captions go in as HTML, so markup in them takes effect, while item text is shown
    // literally.
    if (header)
        block.setHtml(platform::alignedContent(text, false, Qt::AlignHCenter));
    else
        block.setText(text);
    const double width = std::max(0.0, rowWidth - (PADDING_LEFT + PADDING_RIGHT) * sa());
    // At least 1, so that a row narrower than its paddings still has a width to wrap to.
    block.setMultiline(std::max(1.0, width));
    return block;
}

// True only while a selected row is held down; after the release pressedRow() is -1 and the normal
// bar returns.
bool SectionListItemRenderer::isPressedSelection(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *list = qobject_cast<const SectionList *>(option.widget);
    return (option.state & QStyle::State_Selected) && list && list->pressedRow() == index.row();
}

// Lays a translucent gradient over a flat colour. Light at the top and dark at the bottom looks
// raised; reversed swaps them, so the bar looks pushed in.
void SectionListItemRenderer::paintBar(QPainter *painter, const QRectF &bar, bool reversed)
{
    painter->fillRect(bar, QColor(0x00, 0xBF, 0xE4));
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    if (reversed) {
        g.setColorAt(0, QColor(0, 0, 0, 51));
        g.setColorAt(1, QColor(255, 255, 255, 26));
    } else {
        g.setColorAt(0, QColor(255, 255, 255, 51));
        g.setColorAt(1, QColor(0, 0, 0, 26));
    }
    painter->fillRect(bar, g);
}

QSize SectionListItemRenderer::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const double s = sa();
    // Falls back to the widget's width, then to 320, when the option carries no width yet.
    const double width = option.rect.width() > 0 ? option.rect.width()
                         : option.widget         ? option.widget->width()
                                                 : 320;
    // The least height. With s = 1 an item whose label needs 52.3 gets 53, while a header needing
    // 20 still gets 30.
    const double base = isItemRow(index) ? 45 * s : 30 * s;
    const platform::TextBlock l = label(index, width);
    const double needed = l.text().isEmpty() ? 0 : l.height() + (PADDING_TOP + PADDING_BOTTOM) * s;
    // The row grows for a label that wraps onto more lines than it holds; text is never cut.
    return QSize(static_cast<int>(width), static_cast<int>(std::ceil(std::max(base, needed))));
}

void SectionListItemRenderer::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const double s = sa();
    const QRectF r = option.rect;
    const double w = r.width();
    const double h = r.height();
    painter->save();
    painter->translate(r.topLeft());
    // Off for the bar and the line so that their edges stay sharp; turned on again for the text.
    painter->setRenderHint(QPainter::Antialiasing, false);

    if (isItemRow(index)) {
        paintBar(painter, QRectF(0, 0, w, h - s), isPressedSelection(option, index));
    }
    painter->fillRect(QRectF(0, h - s, w, 1), QColor(0, 0, 0, 102));

    const platform::TextBlock l = label(index, w);
    const double top = PADDING_TOP * s;
    const double bottom = PADDING_BOTTOM * s;
    const double labelHeight = l.text().isEmpty() ? 0 : l.height();
    // Centres the label between the paddings, rounding the free half. With h = 45, paddings of 4
    // and a label 15 high, y is 0.5 x 22 + 4 = 15.
    const double y = std::round(0.5 * (h - top - bottom - labelHeight)) + top;
    painter->setRenderHint(QPainter::Antialiasing, true);
    l.paint(painter, QPointF(PADDING_LEFT * s, y));
    painter->restore();
}
