#pragma once

#include "platform/navigator/View.h"

// The smallest screen: a title, a home button and one line of text, handing the controller back
// when popped. It stands in for screens the home screen opens until they are built.
class MinimalScreen : public platform::View
{
    Q_OBJECT
public:
    MinimalScreen(const QString &name, const QString &title, const QString &text, QWidget *parent = nullptr);

    QObject *createReturnObject() override { return data(); }

protected:
    void creationComplete() override;
    void viewActivate() override;

private:
    QString _titleText;
    QString _text;
};
