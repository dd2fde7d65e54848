/*
 * Shows rows from its own item model, each keeping its whole map under RowDataRole, and holds
 * header rows out of the selection. isHeaderRow() is the one test for that, used by
 * setSelectedIndex(), by selectionCommand() and by the mouse press handler. The delegate reads the
 * same row data, and pressedRow() to paint a row being pressed; moves of the current row are
 * passed on as changed().
 */
#include "components/SectionList.h"

#include "components/SectionListItemRenderer.h"

#include <QMouseEvent>

SectionList::SectionList(QWidget *parent) : QListView(parent)
{
    setModel(&_model);
    setItemDelegate(new SectionListItemRenderer(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt updates the selection before it announces the new current row, so selectedIndex() already
    // gives the new row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit changed(selectedIndex()); });
}

// Strings are tested only for being empty, so "0" and "false" count as true. Types not listed,
// such as maps and lists, count as true whenever they are not null.
bool SectionList::countsAsTrue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return !value.toString().isEmpty();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
        return value.toDouble() != 0;
    default:
        return true;
    }
}

// Replaces all rows. The accessible text is taken from _sectionField here, so setSectionField()
// has to be called first; changing the field later does not update it.
void SectionList::setDataProvider(const QVariantList &rows)
{
    _model.clear();
    for (const QVariant &row : rows) {
        auto *item = new QStandardItem;
        const QVariantMap data = row.toMap();
        item->setData(data, RowDataRole);
        // What a screen reader says for the row: its caption or its item text.
        const QString caption = data.value(_sectionField).toString();
        item->setData(caption.isEmpty() ? data.value(QStringLiteral("label")).toString() : caption,
                      Qt::AccessibleTextRole);
        item->setEditable(false);
        _model.appendRow(item);
    }
}

QVariantMap SectionList::rowData(int row) const
{
    // A row out of range gives an invalid index and so an empty map.
    return _model.index(row, 0).data(RowDataRole).toMap();
}

int SectionList::selectedIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SectionList::setSelectedIndex(int row)
{
    const QModelIndex index = _model.index(row, 0);
    // A header or a row out of range leaves the selection as it is, so -1 does not clear it.
    if (!index.isValid() || isHeaderRow(index))
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool SectionList::isHeaderRow(const QModelIndex &index) const
{
    return countsAsTrue(index.data(RowDataRole).toMap().value(_sectionField));
}

QItemSelectionModel::SelectionFlags SectionList::selectionCommand(const QModelIndex &index,
                                                                  const QEvent *event) const
{
    // NoUpdate keeps the selected item selected when Qt asks what input on a header should do.
    if (index.isValid() && isHeaderRow(index))
        return QItemSelectionModel::NoUpdate;
    return QListView::selectionCommand(index, event);
}

void SectionList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && isHeaderRow(index)) {
        event->accept(); // refused: neither pressed nor selected
        return;
    }
    // Set before the base handler runs, so that a repaint it causes already sees the pressed row.
    // The persistent index follows its row if others are inserted or removed meanwhile.
    _pressed = index;
    QListView::mousePressEvent(event);
    viewport()->update();
}

void SectionList::mouseReleaseEvent(QMouseEvent *event)
{
    _pressed = QPersistentModelIndex();
    QListView::mouseReleaseEvent(event);
    viewport()->update();
}

void SectionList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Row heights follow the wrapped label, which follows the width.
    scheduleDelayedItemsLayout();
}
