#include "views/ChartView.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws the chart from a bitmap of the whole view, made at the first paint after each change of
// the chart or of the view's size. A paint of part of the view (as when the view slides in,
// showing a strip at a time) then shows the whole of every piece in it: Qt Charts gives the dots
// of a lone point no area of their own, so a strip that misses the point itself would leave the
// rest of its dot unpainted. A scaled picture (a snapshot) is drawn afresh at its scale.
class ChartBitmapView : public QChartView
{
public:
    ChartBitmapView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
    {
        connect(scene(), &QGraphicsScene::changed, this, [this] {
            _bitmap = QPixmap();
            viewport()->update();
        });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        if (painter.deviceTransform().type() > QTransform::TxTranslate) {
            painter.end();
            QChartView::paintEvent(event);
            return;
        }
        const qreal ratio = viewport()->devicePixelRatioF();
        const QSize pixels = (QSizeF(viewport()->size()) * ratio).toSize();
        if (_bitmap.size() != pixels) {
            _bitmap = QPixmap(pixels);
            _bitmap.setDevicePixelRatio(ratio);
            _bitmap.fill(viewport()->palette().color(viewport()->backgroundRole()));
            QPainter into(&_bitmap);
            into.setRenderHints(renderHints());
            render(&into, QRectF(), viewport()->rect());
        }
        for (const QRect &r : event->region())
            painter.drawPixmap(r, _bitmap, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }

private:
    QPixmap _bitmap;
};

// Null for a null widget or one that is not a chart view; the readers then return empty lists.
QChart *chartOf(const QWidget *view)
{
    const auto *chartView = qobject_cast<const QChartView *>(view);
    return chartView ? chartView->chart() : nullptr;
}

} // namespace

QWidget *ChartViewPlugin::makeView(const ChartDrawing &drawing, QWidget *parent)
{
    auto *series = new QLineSeries;
    series->setObjectName(QStringLiteral("attempts"));
    series->setPointsVisible(true);
    series->setMarkerSize(drawing.markerSize);
    series->setPen(drawing.line);
    series->append(drawing.points);

    auto *categories = new QBarCategoryAxis;
    categories->append(drawing.categories);

    auto *values = new QCategoryAxis;
    values->setObjectName(QStringLiteral("valueAxis"));
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values->setRange(drawing.valueLow, drawing.valueHigh);
    values->setStartValue(drawing.valueLow);
    for (const auto &[label, value] : drawing.valueLabels)
        values->append(label, value);

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->addSeries(series);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    categories->setLabelsFont(drawing.labelFont);
    values->setLabelsFont(drawing.labelFont);
    chart->setMargins(QMargins(0, 0, 0, 0));

    auto *view = new ChartBitmapView(chart, parent);
    view->setObjectName(QStringLiteral("chartView"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setAccessibleName(drawing.accessibleName);
    return view;
}

QList<QPointF> ChartViewPlugin::points(const QWidget *view) const
{
    if (QChart *chart = chartOf(view))
        for (QAbstractSeries *series : chart->series())
            if (auto *line = qobject_cast<QLineSeries *>(series))
                return line->points();
    return {};
}

QStringList ChartViewPlugin::categories(const QWidget *view) const
{
    if (QChart *chart = chartOf(view))
        for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
            if (auto *c = qobject_cast<QBarCategoryAxis *>(axis))
                return c->categories();
    return {};
}

QStringList ChartViewPlugin::valueLabels(const QWidget *view) const
{
    if (QChart *chart = chartOf(view))
        for (QAbstractAxis *axis : chart->axes(Qt::Vertical))
            if (auto *c = qobject_cast<QCategoryAxis *>(axis))
                return c->categoriesLabels();
    return {};
}
