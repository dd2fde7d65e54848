/*
 * Fills the assignments list with rows whose topics are cut to fit before the base list sees them,
 * and keeps disabled rows out of selection. The row data held by the model is the one copy that
 * the later calls read and change, so they see the shortened label, not the topic that was passed
 * in.
 */
#include "components/AssignmentsSectionList.h"

#include "components/AssignmentsSectionListItemRenderer.h"

AssignmentsSectionList::AssignmentsSectionList(QWidget *parent) : SectionList(parent)
{
    // A view does not own its delegate, so the replaced one is deleted here, after the swap, while
    // the view no longer points at it.
    QAbstractItemDelegate *old = itemDelegate();
    setItemDelegate(AssignmentsInnerClass0::newInstance(this));
    delete old;
    setSectionField(QStringLiteral("section"));
}

void AssignmentsSectionList::setRows(const QVariantList &rows)
{
    QVariantList shown;
    for (const QVariant &row : rows) {
        QVariantMap data = row.toMap();
        data.insert(QStringLiteral("label"), AssignmentsSectionListItemRenderer::shortenedTopic(
                                                 data.value(QStringLiteral("label")).toString()));
        shown << data;
    }
    setDataProvider(shown);
    // A screen reader says the whole row: topic, attempts and expiry.
    for (int i = 0; i < model()->rowCount(); ++i) {
        const QVariantMap data = rowData(i);
        // The replace also flattens line breaks inside a field: "Algebra", "2" and "Expired" are
        // spoken as "Algebra 2 Expired".
        const QString spoken = QStringList{data.value(QStringLiteral("label")).toString(),
                                           data.value(QStringLiteral("attempts")).toString(),
                                           data.value(QStringLiteral("date")).toString()}
                                   .join(QLatin1Char('\n'))
                                   .replace(QLatin1Char('\n'), QLatin1Char(' '));
        model()->setData(model()->index(i, 0), spoken, Qt::AccessibleTextRole);
    }
}

QVariantList AssignmentsSectionList::rows() const
{
    QVariantList all;
    for (int i = 0; i < model()->rowCount(); ++i)
        all << rowData(i);
    return all;
}

bool AssignmentsSectionList::isRowEnabled(int row) const
{
    // A row without `but_enabled` counts as enabled; an index out of range does not.
    return row >= 0 && row < model()->rowCount() &&
           rowData(row).value(QStringLiteral("but_enabled"), true).toBool();
}

void AssignmentsSectionList::setLoadingMessage(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    QVariantMap data = rowData(row);
    data.insert(QStringLiteral("loading"), true);
    // The role holds the whole map, so the changed copy has to be written back for the row to show
    // it.
    model()->setData(model()->index(row, 0), data, RowDataRole);
}

QItemSelectionModel::SelectionFlags AssignmentsSectionList::selectionCommand(const QModelIndex &index,
                                                                             const QEvent *event) const
{
    // NoUpdate leaves the present selection as it is, so pressing a disabled row does not clear
    // it.
    if (index.isValid() && !isRowEnabled(index.row()))
        return QItemSelectionModel::NoUpdate;
    return SectionList::selectionCommand(index, event);
}
