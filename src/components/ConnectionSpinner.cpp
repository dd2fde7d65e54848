/*
 * Animates an angle from 0 to TURN_DEGREES and repaints the inherited picture rotated by it: the
 * callback set up in spin() stores each new angle, and the paint that update() schedules reads it
 * in paintContent().
 */
#include "components/ConnectionSpinner.h"

#include <QPainter>
#include <QVariantAnimation>

ConnectionSpinner::ConnectionSpinner(QWidget *parent) : assets::connected(parent)
{
    setObjectName(QStringLiteral("connected"));
    setAccessibleName(tr("Connecting"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConnectionSpinner::spin()
{
    // A stopped animation deletes itself because of DeleteWhenStopped, and the QPointer turns null
    // with it, so a finished turn leaves nothing dangling to stop here.
    if (_turn)
        _turn->stop();
    auto *turn = new QVariantAnimation(this);
    turn->setStartValue(0.0);
    turn->setEndValue(TURN_DEGREES);
    turn->setDuration(TURN_MS);
    connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _rotation = value.toDouble();
        update();
    });
    _turn = turn;
    turn->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ConnectionSpinner::spinning() const
{
    return _turn && _turn->state() == QAbstractAnimation::Running;
}

void ConnectionSpinner::paintContent(QPainter &painter)
{
    // Turned about the middle of the picture; the art's ring stays inside its own box at every angle.
    const QPointF centre = contentBounds().center();
    painter.translate(centre);
    painter.rotate(_rotation);
    painter.translate(-centre);
    assets::connected::paintContent(painter);
}
