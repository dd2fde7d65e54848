#include "views/MinimalScreen.h"

#include "controller/PellitonFatController.h"

#include <QLabel>
#include <QVBoxLayout>

MinimalScreen::MinimalScreen(const QString &name, const QString &title, const QString &text, QWidget *parent)
    : platform::View(parent), _titleText(title), _text(text)
{
    setObjectName(name);
}

void MinimalScreen::creationComplete()
{
    setTitle(_titleText);
    if (auto *controller = qobject_cast<PellitonFatController *>(data()))
        controller->setTheCurrentView(objectName() + QLatin1Char('@') + QString::number(quintptr(this), 16));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(_text, this);
    label->setObjectName(objectName() + QStringLiteral("Text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
