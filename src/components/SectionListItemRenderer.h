#pragma once

#include <QStyledItemDelegate>

namespace platform {
class TextBlock;
}

// Draws the rows of a SectionList: headers as bold, centred, black captions on no fill; items as
// light-blue gradient bars with white, wrapping text (never shortened). A pressed selected item
// shows the gradient reversed.
class SectionListItemRenderer : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SectionListItemRenderer(QObject *parent = nullptr);

    QString normalLabelField() const { return _normalLabelField; }
    void setNormalLabelField(const QString &field) { _normalLabelField = field; }
    QString sectionField() const { return _sectionField; }
    void setSectionField(const QString &field);

    // Paddings around the label, in units of SCALE_Average.
    static constexpr double PADDING_LEFT = 10;
    static constexpr double PADDING_RIGHT = 10;
    static constexpr double PADDING_TOP = 3;
    static constexpr double PADDING_BOTTOM = 3;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The label of a row for a given row width, as it is drawn.
    platform::TextBlock label(const QModelIndex &index, double rowWidth) const;
    bool isItemRow(const QModelIndex &index) const;
    // An item row's bar: the blue fill with its light-to-dark gradient, or dark-to-light
    // (`reversed`) while a selected row is pressed.
    static void paintBar(QPainter *painter, const QRectF &bar, bool reversed);
    static bool isPressedSelection(const QStyleOptionViewItem &option, const QModelIndex &index);
    bool isHeaderRow(const QModelIndex &index) const;

private:
    QString _normalLabelField = QStringLiteral("label");
    QString _sectionField = QStringLiteral("section");
};
