#pragma once

#include "model/GraphMenuOrientationValues.h"
#include "platform/navigator/View.h"

#include <QList>
#include <QPointer>
#include <QString>

class NotepadStretch;
class PellitonFatController;
class QPushButton;
class QScrollArea;

namespace platform {
class TextField;
}

// The chart menu: every section of the chosen board and tiers with a "view" button that opens its
// progress chart and a "reset" button that empties its history.
class SettingsPage : public platform::View
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);
    ~SettingsPage() override;

    QObject *createReturnObject() override;

    // Whether the section's history file holds at least one attempt.
    static bool hasAttempts(PellitonFatController *controller, const QString &sectionKey);

    void backClicked();

    // What it shows (tests, screenshots): the rows from the top.
    QStringList rowTitles() const;
    QPushButton *viewButton(int row) const;
    QPushButton *resetButton(int row) const;
    QString introText() const;

protected:
    void creationComplete() override;
    void viewActivate() override;

private:
    struct Row {
        QString key;
        QString displayName;
        platform::TextField *title = nullptr;
        QPushButton *view = nullptr;
        QPushButton *reset = nullptr;
    };

    void setUp();
    void buildRows();
    void viewChart(const Row &row);
    void resetHistory(int index);
    void handleResize();
    void onOrientationChange();
    void placeRows();
    void clearUp();
    QString identity() const;

    PellitonFatController *_fatController = nullptr;
    GraphMenuOrientationValues _values;
    QString theOrientation = QStringLiteral("notSet");
    double sa = 1;
    NotepadStretch *_notepad = nullptr;
    platform::TextField *_intro = nullptr;
    QScrollArea *_scroller = nullptr;
    QWidget *_rowsGroup = nullptr;
    QList<Row> _rows;
    bool _navigated = false;
    bool _cleanedUp = false;
};
