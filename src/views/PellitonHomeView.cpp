#include "views/PellitonHomeView.h"

#include "model/Constants.h"

#include <QLabel>
#include <QVBoxLayout>

PellitonHomeView::PellitonHomeView(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("PellitonHomeView"));
}

void PellitonHomeView::creationComplete()
{
    setTitle(Constants::APP_NAME);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Choose your exam board to start revising."), this);
    label->setObjectName(QStringLiteral("homePlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
}
