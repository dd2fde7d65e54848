#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {

// The usage-analytics tracker: screen views, events and custom dimensions.
class AnalyticsTracker
{
public:
    virtual ~AnalyticsTracker() = default;
    virtual bool isSupported() const = 0;
    virtual void create(const QString &trackingId) = 0;
    virtual void trackView(const QString &screen) = 0;
    virtual void trackEvent(const QString &category, const QString &action, const QString &label = {},
                            double value = 0) = 0;
    virtual void setCustomDimension(const QString &field, const QString &value) = 0;
};

// The analytics event back end: named events with fields.
class AnalyticsBackEnd
{
public:
    virtual ~AnalyticsBackEnd() = default;
    virtual void init(const QString &gameId, const QString &gameKey, const QString &version) = 0;
    virtual void sendEvent(const QString &name, const QVariantMap &fields) = 0;
};

// The process's tracker and back end. On the desktop neither reaches a service: the tracker
// reports itself unsupported and the back end drops its events.
class Analytics
{
public:
    static AnalyticsTracker *tracker();
    static AnalyticsBackEnd *backEnd();
    static void setTracker(std::unique_ptr<AnalyticsTracker> tracker);
    static void setBackEnd(std::unique_ptr<AnalyticsBackEnd> backEnd);
};

// Records every call, for tests.
class RecordingAnalytics : public AnalyticsTracker, public AnalyticsBackEnd
{
public:
    struct Call {
        QString kind; // "create", "view", "event", "dimension", "init", "backEvent"
        QStringList args;
        QVariantMap fields;
    };

    explicit RecordingAnalytics(bool supported = true) : supported(supported) {}
    bool isSupported() const override { return supported; }
    void create(const QString &trackingId) override;
    void trackView(const QString &screen) override;
    void trackEvent(const QString &category, const QString &action, const QString &label,
                    double value) override;
    void setCustomDimension(const QString &field, const QString &value) override;
    void init(const QString &gameId, const QString &gameKey, const QString &version) override;
    void sendEvent(const QString &name, const QVariantMap &fields) override;

    QList<Call> callsOf(const QString &kind) const;

    bool supported = true;
    QList<Call> calls;

    // Installs two recorders (tracker, back end) sharing nothing; returns them.
    static std::pair<RecordingAnalytics *, RecordingAnalytics *> install(bool trackerSupported = true);
};

} // namespace platform
