#pragma once

#include "model/AssignmentsOrientationValues.h"
#include "platform/navigator/View.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

class AssignmentsSectionList;
class ConnectionSpinner;
class HTTPService;
class PellitonFatController;
class QModelIndex;
class QToolButton;
namespace platform {
class TextField;
}

// The class-dashboard assignments screen: lists the assignments the student's teacher has set
// (newest last in the reply, first on screen), and starts a pressed one as a quiz whose question
// order is fixed by the assignment's seed. Pushed with no data; the controller is the run's.
class Assignments : public platform::View
{
    Q_OBJECT
public:
    static constexpr int NOT_CONNECTED_DIALOG = 49;
    static constexpr int NO_ASSIGNMENTS_DIALOG = 50;
    static constexpr int SETTINGS_ALERT_DIALOG = 53;
    static inline const QString LOADING_TEXT = QStringLiteral("Loading assignments...");

    explicit Assignments(QWidget *parent = nullptr);
    ~Assignments() override;

    QObject *createReturnObject() override;

    // The rows for an assignments reply at the time `nowMs` (ms since 1970 UTC), in screen order;
    // nullopt when the reply holds no assignment list or an empty one (dialog 50). A record that
    // lacks a field the row needs, or holds it with the wrong type, is left out.
    static std::optional<QVariantList> rowsFor(const QJsonValue &assignmentData, qint64 nowMs);
    // The text of a number as rows keep it ("4294967303", "2.5").
    static QString numberText(double value);
    // Puts `list` in the order fixed by `theSeed` (taken to 32 bits; not a number gives 0).
    static QVariantList &randomisePositonings(QVariantList &list, double theSeed);

    // --- what the screen shows (tests, screenshots) ---
    AssignmentsSectionList *list() const { return _list; }
    platform::TextField *message() const { return _message; }
    ConnectionSpinner *connectedGraphic() const { return _connected; }
    bool cleanedUp() const { return _cleanedUp; }
    // A press on a row, as a tap gives it.
    void buttonClicked(const QModelIndex &index);

protected:
    void creationComplete() override;
    void viewActivate() override;

private:
    void setup();
    void handleResize();
    void centreMessage();
    void assignmentsArrived();
    bool editionAllows(const QString &name, QString &sectionKey);
    void getQuestionsMinResult_resultHandler(const QVariant &reply, int press);
    void goHome();
    void clearUp();
    QString identity() const;
    bool isCurrentView() const;

    QPointer<PellitonFatController> _fatController;
    QPointer<HTTPService> _httpService;
    AssignmentsOrientationValues _values;
    QString theOrientation = QStringLiteral("notSet");
    double _designWidth = 0;
    double _designHeight = 0;
    double theSeed = 0;
    QString _uuid;
    QString _activityType;
    int _press = 0;
    bool _navigated = false;
    bool _cleanedUp = false;
    QVariantList arrCollect;
    const QVariantList arrCollectEmpty;

    AssignmentsSectionList *_list = nullptr;
    ConnectionSpinner *_connected = nullptr;
    platform::TextField *_message = nullptr;
    QToolButton *_homeButton = nullptr;
    int _goHomeListener = 0;
    int _goHome2Listener = 0;
    int _detailsListener = 0;
    QMetaObject::Connection _stageResize;
    QMetaObject::Connection _transitionEnd;
};
