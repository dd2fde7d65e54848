#pragma once

#include "platform/navigator/View.h"

// One question of the running quiz.
class MCQs : public platform::View
{
    Q_OBJECT
public:
    explicit MCQs(QWidget *parent = nullptr);

protected:
    void creationComplete() override;
};
