#pragma once

#include "platform/navigator/View.h"

// The second tab's first screen: past papers by board.
class BoardsMenu : public platform::View
{
    Q_OBJECT
public:
    explicit BoardsMenu(QWidget *parent = nullptr);

protected:
    void creationComplete() override;
};
