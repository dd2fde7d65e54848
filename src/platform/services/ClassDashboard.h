#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace platform {

// The class-dashboard extension (Zzish): application start with a key, class-code validation,
// users, activities and per-question actions. Results arrive as result(type, status, message),
// with the operation's name as type ("startApplication", "validateClassCode", ...).
//
// There is no such extension on the desktop: the default instance reports itself unsupported,
// and every operation answers with error().
class ClassDashboard : public QObject
{
    Q_OBJECT
public:
    static ClassDashboard *instance();
    // Replaces the process's instance (tests install a RecordingClassDashboard); takes ownership.
    static void setInstance(ClassDashboard *dashboard);

    virtual bool isSupported() const { return false; }
    virtual void startApplication(const QString &applicationKey);
    virtual void validateClassCode(const QString &classCode);
    // Returns the new user's id (empty when unsupported).
    virtual QString createUser(const QString &userName);
    // The name the class dashboard shows for a user.
    virtual void setUserName(const QString &userId, const QString &name);
    virtual QString createActivity(const QString &userId, const QString &activityType);
    virtual void setActivityAssignment(const QString &activityId, const QString &assignmentId,
                                       const QString &groupCode);
    virtual void startActivity(const QString &activityId);
    virtual void stopActivity(const QString &activityId);
    virtual void cancelActivity(const QString &activityId);
    virtual QString createAction(const QString &activityId);
    virtual void setActionAttributes(const QString &actionId, const QVariantMap &attributes);
    virtual void saveAction(const QString &actionId);

signals:
    void result(const QString &type, int status, const QString &message);
    void error(const QString &message);

protected:
    void unsupported(const QString &operation);
};

// Records every call; a test answers with emitResult.
class RecordingClassDashboard : public ClassDashboard
{
    Q_OBJECT
public:
    struct Call {
        QString operation;
        QStringList args;
        QVariantMap attributes;
    };

    bool isSupported() const override { return true; }
    void startApplication(const QString &applicationKey) override;
    void validateClassCode(const QString &classCode) override;
    QString createUser(const QString &userName) override;
    void setUserName(const QString &userId, const QString &name) override;
    QString createActivity(const QString &userId, const QString &activityType) override;
    void setActivityAssignment(const QString &activityId, const QString &assignmentId,
                               const QString &groupCode) override;
    void startActivity(const QString &activityId) override;
    void stopActivity(const QString &activityId) override;
    void cancelActivity(const QString &activityId) override;
    QString createAction(const QString &activityId) override;
    void setActionAttributes(const QString &actionId, const QVariantMap &attributes) override;
    void saveAction(const QString &actionId) override;

    void emitResult(const QString &type, int status, const QString &message = {})
    {
        emit result(type, status, message);
    }
    QList<Call> calls;

    static RecordingClassDashboard *install();

private:
    int _nextId = 1;
};

} // namespace platform
