#pragma once

// The chart-view module: the progress chart drawn with Qt Charts, and the module object that the
// chart screen loads. Only the module includes this.

#include "views/ChartModule.h"

#include <QObject>

class ChartViewPlugin : public QObject, public ChartModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ChartModule_iid)
    Q_INTERFACES(ChartModule)
public:
    QWidget *makeView(const ChartDrawing &drawing, QWidget *parent) override;
    QList<QPointF> points(const QWidget *view) const override;
    QStringList categories(const QWidget *view) const override;
    QStringList valueLabels(const QWidget *view) const override;
};
