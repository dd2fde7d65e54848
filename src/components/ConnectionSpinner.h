#pragma once

#include "skins/VectorArt.h"

#include <QPointer>

class QVariantAnimation;

// The `connected` picture as the form screens' busy feedback: spin() turns it three times about
// its centre in two seconds, once; nothing stops a turn early.
class ConnectionSpinner : public assets::connected
{
    Q_OBJECT
public:
    static constexpr double TURN_DEGREES = 1080;
    static constexpr int TURN_MS = 2000;

    explicit ConnectionSpinner(QWidget *parent = nullptr);

    // Starts a turn from the upright picture; a turn under way starts again.
    void spin();
    bool spinning() const;
    double rotation() const { return _rotation; }

protected:
    void paintContent(QPainter &painter) override;

private:
    QPointer<QVariantAnimation> _turn;
    double _rotation = 0;
};
