/*
 * Tells the inherited renderer which row fields hold headings and labels.
 */
#include "views/BoardsMenuInnerClass0.h"

BoardsMenuInnerClass0::BoardsMenuInnerClass0(QObject *parent) : SectionListItemRenderer(parent)
{
    setNormalLabelField(QStringLiteral("label"));
    setSectionField(QStringLiteral("section"));
}
