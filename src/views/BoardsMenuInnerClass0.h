#pragma once

#include "components/SectionListItemRenderer.h"

// The rows of the past-papers list: year headers under "section", papers under "label".
class BoardsMenuInnerClass0 : public SectionListItemRenderer
{
    Q_OBJECT
public:
    explicit BoardsMenuInnerClass0(QObject *parent = nullptr);
};
