#pragma once

#include "platform/navigator/View.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class ChartModule;
class PellitonFatController;
class QAbstractButton;

QT_BEGIN_NAMESPACE
class QAbstractAxis;
QT_END_NAMESPACE

namespace platform {
class TextField;
}

// One section's progress: its recorded attempts as a line chart with a dot per attempt, under a
// title of the section and the chosen board and tiers; a share button passes a half-size picture
// of the screen to the share sheet. It reads the section's history and never writes it.
class Chart : public platform::View
{
    Q_OBJECT
public:
    static constexpr double SNAPSHOT_SCALE = 0.5;
    static inline const QString SHARE_MESSAGE = QStringLiteral("My results so far..");
    static constexpr int SHARE_WIDTH = 380;
    static constexpr int SHARE_HEIGHT = 512;

    explicit Chart(QWidget *parent = nullptr);
    ~Chart() override;

    QObject *createReturnObject() override;

    // The value axis's label of `value`: the value followed by "%".
    static QString setTitles(double value, double previousValue = 0, QAbstractAxis *axis = nullptr);
    // The section name with the chosen board and tiers in brackets, as far as they are chosen.
    static QString titleFor(const QString &displayName);

    // Controls.
    void backClicked();
    void homeClicked();
    void shareClicked();

    // What it shows (tests, screenshots).
    QString titleText() const;
    // The points drawn, in order: x is the attempt's place from 0, y its score.
    QList<QPointF> points() const;
    QStringList categories() const;
    QStringList valueLabels() const;
    // The chart view; null when the chart module cannot be loaded.
    QWidget *chartView() const { return _chartView; }
    const QImage &lastSnapshot() const { return _snapshot; }

protected:
    void creationComplete() override;
    void viewActivate() override;

private:
    void setUp();
    // `attempts`: the history's records of numbers, as attemptsOf reads them.
    void buildChart(const QVariantList &attempts);
    void handleResize();
    void onOrientationChange();
    void clearUp();
    QString identity() const;

    PellitonFatController *_fatController = nullptr;
    QString theOrientation = QStringLiteral("notSet");
    QString _title;
    int _textSize = 14;
    double sa = 1;
    platform::TextField *_titleField = nullptr;
    ChartModule *_module = nullptr;
    QWidget *_chartView = nullptr;
    QAbstractButton *_shareButton = nullptr;
    QImage _snapshot;
    bool _navigated = false;
    bool _cleanedUp = false;
};
