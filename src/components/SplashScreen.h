#pragma once

#include <QWidget>

// The launch picture: the application's logo on its blue ground, shown whole and scaled to fit
// the window with bars on the free sides, until the application has completed its start-up.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    // The logo's place for a window of `size`: the largest rectangle of the logo's proportions
    // that fits the middle half of the window.
    static QRectF logoRect(const QSizeF &size);

protected:
    void paintEvent(QPaintEvent *event) override;
};
