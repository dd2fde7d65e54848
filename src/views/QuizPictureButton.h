#pragma once

#include <QAbstractButton>

// A button drawn from two pictures of the vector art (up and pressed), stretched to its size.
class QuizPictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    QuizPictureButton(const QString &upArt, const QString &downArt, const QString &label,
                      QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _up;
    QString _down;
};
