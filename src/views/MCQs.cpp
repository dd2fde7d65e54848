#include "views/MCQs.h"

#include "controller/PellitonFatController.h"

#include <QLabel>
#include <QVBoxLayout>

MCQs::MCQs(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("MCQs"));
}

void MCQs::creationComplete()
{
    auto *controller = qobject_cast<PellitonFatController *>(data());
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("questionText"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (controller && controller->questionNumber() < controller->questionData().size())
        label->setText(controller->questionData().at(controller->questionNumber()).toMap().value("QUESTION").toString());
    layout->addWidget(label);
}
