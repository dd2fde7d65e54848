/*
 * Looks up both art files once, at construction, and on each paint stretches the one for the
 * current pressed state over the button; the label serves accessibility and is not painted here.
 */
#include "views/QuizPictureButton.h"

#include "platform/display/SvgArt.h"
#include "skins/VectorArt.h"

#include <QPainter>

QuizPictureButton::QuizPictureButton(const QString &upArt, const QString &downArt, const QString &label,
                                     QWidget *parent)
    : QAbstractButton(parent), _up(assets::artFile(upArt)), _down(assets::artFile(downArt))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
}

void QuizPictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::paintSvg(painter, isDown() ? _down : _up, QRectF(rect()));
}
