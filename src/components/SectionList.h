#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QVariantMap>

// A list of items grouped under header rows: a row whose data holds a true value under
// sectionField is a header and can be neither pressed nor selected.
class SectionList : public QListView
{
    Q_OBJECT
public:
    // The role under which each row keeps its data (a QVariantMap).
    static constexpr int RowDataRole = Qt::UserRole + 1;

    explicit SectionList(QWidget *parent = nullptr);

    void setSectionField(const QString &field) { _sectionField = field; }
    // Rows of QVariantMap data, shown in order.
    void setDataProvider(const QVariantList &rows);
    QVariantMap rowData(int row) const;
    int selectedIndex() const;
    void setSelectedIndex(int row);
    // The row being pressed right now (-1 when none).
    int pressedRow() const { return _pressed.isValid() ? _pressed.row() : -1; }
    bool isHeaderRow(const QModelIndex &index) const;

    // Present, not empty, not zero, not false.
    static bool countsAsTrue(const QVariant &value);

signals:
    void changed(int selectedIndex);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QStandardItemModel _model;
    QString _sectionField = QStringLiteral("section");
    QPersistentModelIndex _pressed;
};
