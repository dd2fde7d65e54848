#pragma once

#include "platform/events/EventDispatcher.h"

// Set-up that outlives every screen, done once per run: routes the closing of native dialogs to
// application events, starts analytics and, with the class-dashboard switch on, the class
// dashboard, whose class-code answer it reports.
class OneTimeOperations : public platform::EventDispatcher
{
    Q_OBJECT
public:
    static inline const QString CHECK_LOGIN = QStringLiteral("CHECK_LOGIN");
    static inline const QString CLASS_CODE_ACCEPTED = QStringLiteral("CLASS_CODE_ACCEPTED");
    static inline const QString DIALOG_CLOSED = QStringLiteral("DIALOG_CLOSED");
    static inline const QString GO_TO_LOGIN_PAGE = QStringLiteral("GO_TO_LOGIN_PAGE");
    static inline const QString GO_HOME = QStringLiteral("GO_HOME");
    static inline const QString GO_HOME2 = QStringLiteral("GO_HOME2");
    static inline const QString SEND_CONTENT_ALERT = QStringLiteral("SEND_CONTENT_ALERT");
    static inline const QString COMPLETE_ASSIGNMENT_EARLY = QStringLiteral("COMPLETE_ASSIGNMENT_EARLY");

    static inline const QString ANALYTICS_VERSION = QStringLiteral("3.0");

    // The one instance; the first call runs the set-up.
    static OneTimeOperations *sharedInstance();
    // Drops the instance so that the next sharedInstance() sets up again (tests only).
    static void resetForTests();

    // Whether the analytics tracker was set up (supported on the device and not a test build).
    bool trackerActive() const { return _trackerActive; }

private:
    OneTimeOperations();
    void setUpDialogs();
    void setUpAnalytics();
    void setUpClassDashboard();
    void dialogClosed(int id, const QString &choice);
    void classDashboardResult(const QString &type, int status, const QString &message);

    bool _trackerActive = false;
};
