/*
 * Turns a ChartDrawing into a Qt Charts view and reads the drawn values back out of it. makeView()
 * builds one line series and two axes, joins them in a chart and wraps the chart in a view; the
 * readers find those parts again by type, through chartOf(). Nothing is kept between calls, so
 * what is read comes from the view passed in.
 */
#include "views/ChartView.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>

namespace {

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
    // The axis centres its first category on x 0 and its second on x 1, so points numbered from 0
    // stand over their own labels.
    categories->append(drawing.categories);

    auto *values = new QCategoryAxis;
    values->setObjectName(QStringLiteral("valueAxis"));
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values->setRange(drawing.valueLow, drawing.valueHigh);
    values->setStartValue(drawing.valueLow);
    // From the second label on, a value must be above the one before it, or the axis leaves that
    // label out.
    for (const auto &[label, value] : drawing.valueLabels)
        values->append(label, value);

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->addSeries(series);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    // attachAxis() needs the series and the axis in the chart already, so it follows addSeries()
    // and addAxis().
    series->attachAxis(categories);
    series->attachAxis(values);
    categories->setLabelsFont(drawing.labelFont);
    values->setLabelsFont(drawing.labelFont);
    chart->setMargins(QMargins(0, 0, 0, 0));
    // Drawn once into a bitmap; it is redrawn only when its size changes.
    chart->setCacheMode(QGraphicsItem::DeviceCoordinateCache);

    auto *view = new QChartView(chart, parent);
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
