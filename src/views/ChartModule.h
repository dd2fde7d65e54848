#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

// What the progress chart draws: a line with a dot at each point, a category under each point
// and value labels up the side.
struct ChartDrawing {
    QList<QPointF> points;
    // One per point, in order, all different.
    QStringList categories;
    double valueLow = 0;
    double valueHigh = 100;
    // Each label with the value it stands at, from the lowest value up.
    QList<QPair<QString, double>> valueLabels;
    double markerSize = 9;
    QPen line;
    QFont labelFont;
    QString accessibleName;
};

// The chart view and Qt Charts live in a module of their own, loaded when the first chart opens:
// linking Qt Charts into the application would make every start-up load and relocate it.
class ChartModule
{
public:
    virtual ~ChartModule() = default;

    // A chart view of `drawing` on `parent`, named "chartView".
    virtual QWidget *makeView(const ChartDrawing &drawing, QWidget *parent) = 0;
    // What a view from makeView draws.
    virtual QList<QPointF> points(const QWidget *view) const = 0;
    virtual QStringList categories(const QWidget *view) const = 0;
    virtual QStringList valueLabels(const QWidget *view) const = 0;

    // The module, loaded on the first call from beside the executable or from the build folder;
    // null when it cannot be loaded, with the reason in `error`.
    static ChartModule *instance(QString *error = nullptr);
    // Where instance() looks for the module (tests point it elsewhere); empty: the folders above.
    static void setSearchFolders(const QStringList &folders);
};

#define ChartModule_iid "org.pelliton.ChartModule/1.0"
Q_DECLARE_INTERFACE(ChartModule, ChartModule_iid)
