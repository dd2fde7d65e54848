/*
 * Takes the diagram's own size as its first size and, on each paint, draws it smoothed over the
 * whole widget, whatever its proportions.
 */
#include "views/QuizDiagramView.h"

#include <QPainter>

QuizDiagramView::QuizDiagramView(const QImage &image, QWidget *parent) : QWidget(parent), _image(image)
{
    setObjectName(QStringLiteral("diagram"));
    setAccessibleName(tr("Diagram; double tap to view it in full screen"));
    resize(_image.size());
}

void QuizDiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), _image);
}
