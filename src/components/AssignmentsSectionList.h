#pragma once

#include "components/SectionList.h"

class AssignmentsSectionListItemRenderer;

// The assignments list: rows are drawn by AssignmentsSectionListItemRenderer, and a row whose
// `but_enabled` is false can be neither selected nor pressed into a selection.
class AssignmentsSectionList : public SectionList
{
    Q_OBJECT
public:
    explicit AssignmentsSectionList(QWidget *parent = nullptr);

    // Sets the rows, each topic shortened to three lines and written back into its `label`.
    void setRows(const QVariantList &rows);
    // The rows as shown (shortened topics included).
    QVariantList rows() const;
    bool isRowEnabled(int row) const;
    // The pressed row shows its loading text in place of its columns.
    void setLoadingMessage(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
};
