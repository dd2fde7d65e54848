/*
 * Keeps one class dashboard for the process and supplies two behaviours for it. The base class
 * answers each operation with an error signal and, where an id is expected, an empty string. The
 * recording subclass overrides those operations, appends each call with its arguments to a list
 * and invents ids, so a caller can go through users, activities and actions without a real
 * service. Both are reached through instance(), so replacing the instance switches the behaviour
 * for later callers.
 */
#include "platform/services/ClassDashboard.h"

#include <memory>

namespace platform {

namespace {
// Creates the default dashboard on first use, so instance() has an object to return even if
// setInstance() was never called.
std::unique_ptr<ClassDashboard> &slot()
{
    static std::unique_ptr<ClassDashboard> dashboard = std::make_unique<ClassDashboard>();
    return dashboard;
}
} // namespace

ClassDashboard *ClassDashboard::instance()
{
    return slot().get();
}

void ClassDashboard::setInstance(ClassDashboard *dashboard)
{
    // The slot deletes the previous dashboard, so pointers from earlier instance() calls must not
    // be used afterwards. Null installs a fresh default instead of leaving the slot empty.
    slot().reset(dashboard ? dashboard : new ClassDashboard);
}

void ClassDashboard::unsupported(const QString &operation)
{
    // The signal goes out during the operation itself, so directly connected slots run before the
    // caller gets its return value. For createUser the text starts with "createUser: ".
    emit error(QStringLiteral("%1: the class dashboard is not supported on this platform").arg(operation));
}

void ClassDashboard::startApplication(const QString &)
{
    unsupported(QStringLiteral("startApplication"));
}

void ClassDashboard::validateClassCode(const QString &)
{
    unsupported(QStringLiteral("validateClassCode"));
}

QString ClassDashboard::createUser(const QString &)
{
    unsupported(QStringLiteral("createUser"));
    // The empty id is the caller's only sign of failure in the return value; the reason travels in
    // the error signal.
    return {};
}

void ClassDashboard::setUserName(const QString &, const QString &)
{
    unsupported(QStringLiteral("setUserName"));
}

QString ClassDashboard::createActivity(const QString &, const QString &)
{
    unsupported(QStringLiteral("createActivity"));
    // Empty for the same reason as in createUser().
    return {};
}

void ClassDashboard::setActivityAssignment(const QString &, const QString &, const QString &)
{
    unsupported(QStringLiteral("setActivityAssignment"));
}

void ClassDashboard::startActivity(const QString &)
{
    unsupported(QStringLiteral("startActivity"));
}

void ClassDashboard::stopActivity(const QString &)
{
    unsupported(QStringLiteral("stopActivity"));
}

void ClassDashboard::cancelActivity(const QString &)
{
    unsupported(QStringLiteral("cancelActivity"));
}

QString ClassDashboard::createAction(const QString &)
{
    unsupported(QStringLiteral("createAction"));
    // An empty id again, after the error has been emitted.
    return {};
}

void ClassDashboard::setActionAttributes(const QString &, const QVariantMap &)
{
    unsupported(QStringLiteral("setActionAttributes"));
}

void ClassDashboard::saveAction(const QString &)
{
    unsupported(QStringLiteral("saveAction"));
}

void RecordingClassDashboard::startApplication(const QString &applicationKey)
{
    calls << Call{QStringLiteral("startApplication"), {applicationKey}, {}};
}

void RecordingClassDashboard::validateClassCode(const QString &classCode)
{
    // Only records; no result signal follows until emitResult() is called.
    calls << Call{QStringLiteral("validateClassCode"), {classCode}, {}};
}

QString RecordingClassDashboard::createUser(const QString &userName)
{
    // One counter serves users, activities and actions, so numbers do not repeat across kinds:
    // creating one of each in turn on a new recorder gives "user1", "activity2" and "action3".
    const QString id = QStringLiteral("user%1").arg(_nextId++);
    // The new id is recorded last, after the arguments passed in, so a later call can be matched
    // to this one from the list alone.
    calls << Call{QStringLiteral("createUser"), {userName, id}, {}};
    return id;
}

void RecordingClassDashboard::setUserName(const QString &userId, const QString &name)
{
    calls << Call{QStringLiteral("setUserName"), {userId, name}, {}};
}

QString RecordingClassDashboard::createActivity(const QString &userId, const QString &activityType)
{
    const QString id = QStringLiteral("activity%1").arg(_nextId++);
    calls << Call{QStringLiteral("createActivity"), {userId, activityType, id}, {}};
    return id;
}

void RecordingClassDashboard::setActivityAssignment(const QString &activityId, const QString &assignmentId,
                                                    const QString &groupCode)
{
    // Ids are recorded as given, with no check that this recorder issued them; the same holds for
    // the start, stop and cancel calls below.
    calls << Call{QStringLiteral("setActivityAssignment"), {activityId, assignmentId, groupCode}, {}};
}

void RecordingClassDashboard::startActivity(const QString &activityId)
{
    calls << Call{QStringLiteral("startActivity"), {activityId}, {}};
}

void RecordingClassDashboard::stopActivity(const QString &activityId)
{
    calls << Call{QStringLiteral("stopActivity"), {activityId}, {}};
}

void RecordingClassDashboard::cancelActivity(const QString &activityId)
{
    calls << Call{QStringLiteral("cancelActivity"), {activityId}, {}};
}

QString RecordingClassDashboard::createAction(const QString &activityId)
{
    const QString id = QStringLiteral("action%1").arg(_nextId++);
    calls << Call{QStringLiteral("createAction"), {activityId, id}, {}};
    return id;
}

void RecordingClassDashboard::setActionAttributes(const QString &actionId, const QVariantMap &attributes)
{
    // The attributes stay a map in their own member instead of being flattened into args, so their
    // values keep their types.
    calls << Call{QStringLiteral("setActionAttributes"), {actionId}, attributes};
}

void RecordingClassDashboard::saveAction(const QString &actionId)
{
    calls << Call{QStringLiteral("saveAction"), {actionId}, {}};
}

RecordingClassDashboard *RecordingClassDashboard::install()
{
    auto *dashboard = new RecordingClassDashboard;
    // Ownership passes to the slot here. The returned pointer is for inspection only: the caller
    // must not delete it, and it becomes invalid when another instance is set.
    ClassDashboard::setInstance(dashboard);
    return dashboard;
}

} // namespace platform
