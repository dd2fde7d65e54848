#include "views/BoardsMenu.h"

#include <QLabel>
#include <QVBoxLayout>

BoardsMenu::BoardsMenu(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("BoardsMenu"));
}

void BoardsMenu::creationComplete()
{
    setTitle(tr("Past Papers"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Past papers by exam board."), this);
    label->setObjectName(QStringLiteral("boardsPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
