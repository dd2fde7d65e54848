/*
 * Keeps one object that turns platform signals into application events. Its constructor connects
 * the dialogs, starts analytics and, if switched on, starts the class dashboard; after that the
 * work is done in the two signal handlers. A rejected class code leads from one to the other:
 * classDashboardResult shows alert 9, and closing it comes back through dialogClosed as
 * DIALOG_CLOSED. _trackerActive carries the outcome of the analytics set-up to the later tracker
 * calls.
 */
#include "model/OneTimeOperations.h"

#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/services/Analytics.h"
#include "platform/services/ClassDashboard.h"

#include <memory>

namespace {
// Returns a reference to the owning pointer, so sharedInstance can fill it and resetForTests can
// empty it. The static is built on first use and does not depend on the start-up order of other
// globals.
std::unique_ptr<OneTimeOperations> &instanceSlot()
{
    static std::unique_ptr<OneTimeOperations> instance;
    return instance;
}
} // namespace

OneTimeOperations *OneTimeOperations::sharedInstance()
{
    if (!instanceSlot())
        instanceSlot().reset(new OneTimeOperations);
    // The slot keeps ownership: callers must not delete the pointer, and it dangles after
    // resetForTests.
    return instanceSlot().get();
}

void OneTimeOperations::resetForTests()
{
    // Destroying the object also ends its signal connections, so a new instance does not handle a
    // signal twice.
    instanceSlot().reset();
}

OneTimeOperations::OneTimeOperations()
{
    setUpDialogs();
    setUpAnalytics();
    if (Constants::ZZISH)
        setUpClassDashboard();
}

void OneTimeOperations::setUpDialogs()
{
    connect(platform::Dialogs::instance(), &platform::Dialogs::closed, this,
            &OneTimeOperations::dialogClosed);
    // A cancelled dialog raises nothing, whatever its identifier.
}

void OneTimeOperations::setUpAnalytics()
{
    platform::AnalyticsTracker *tracker = platform::Analytics::tracker();
    // Leaving here keeps _trackerActive false, which makes classDashboardResult skip its tracker
    // calls.
    if (!tracker->isSupported() || Constants::TEST)
        return;
    tracker->create(EditionSettings::string(QStringLiteral("trackingId")));
    platform::Analytics::backEnd()->init(EditionSettings::string(QStringLiteral("gameId")),
                                         EditionSettings::string(QStringLiteral("gameKey")),
                                         ANALYTICS_VERSION);
    _trackerActive = true;
}

void OneTimeOperations::setUpClassDashboard()
{
    platform::ClassDashboard *dashboard = platform::ClassDashboard::instance();
    // Errors of the extension change nothing; they are swallowed.
    connect(dashboard, &platform::ClassDashboard::result, this, &OneTimeOperations::classDashboardResult);
    // Started only after the connection is made, so that a result raised during the start is not
    // missed.
    dashboard->startApplication(Constants::zzishKey());
}

void OneTimeOperations::dialogClosed(int id, const QString &choice)
{
    // The numbers are the identifiers given when a dialog is shown and must match them.
    // Identifiers not listed raise no event, so other dialogs can close without effect here.
    switch (id) {
    case 9:
        dispatchEvent(DIALOG_CLOSED);
        break;
    case 16:
        dispatchEvent(CHECK_LOGIN);
        break;
    case 48:
        dispatchEvent(GO_TO_LOGIN_PAGE);
        break;
    case 49:
        dispatchEvent(GO_HOME);
        break;
    case 50:
        dispatchEvent(GO_HOME2);
        break;
    // This question and the next act only on choice "1"; another choice closes the dialog without
    // an event. The cases above ignore the choice.
    case 51:
        if (choice == QLatin1String("1"))
            dispatchEvent(SEND_CONTENT_ALERT);
        break;
    case 52:
        if (choice == QLatin1String("1"))
            dispatchEvent(COMPLETE_ASSIGNMENT_EARLY);
        break;
    default:
        break;
    }
}

void OneTimeOperations::classDashboardResult(const QString &type, int status, const QString &)
{
    if (type != QLatin1String("validateClassCode"))
        return;
    // Every status but 200 counts as a rejection, so a failed request shows the same alert as a
    // wrong code.
    if (status != 200) {
        platform::Dialogs::instance()->showAlert(
            9, QStringLiteral("Unrecognised Class Code"),
            QStringLiteral("Please check the class code that you entered and try again."));
        if (_trackerActive)
            platform::Analytics::tracker()->trackEvent(QStringLiteral("dashboardloginattempt"),
                                                       QStringLiteral("fail"));
        return;
    }
    if (_trackerActive)
        platform::Analytics::tracker()->setCustomDimension(QStringLiteral("&cd8"), Constants::CLASS_CODE);
    platform::Analytics::backEnd()->sendEvent(QStringLiteral("ClassCodeAccepted"),
                                              {{QStringLiteral("GameIdentifier"), Constants::APP_NAME},
                                               {QStringLiteral("ClassCode"), Constants::CLASS_CODE},
                                               {QStringLiteral("Platform"), Constants::platform()}});
    // Raised last, once the reports above have read Constants::CLASS_CODE.
    dispatchEvent(CLASS_CODE_ACCEPTED);
}
