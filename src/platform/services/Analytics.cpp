/*
 * Holds the process-wide tracker and back end in two slots, each starting with a desktop
 * implementation that does nothing. Callers fetch raw pointers through Analytics, while the slots
 * keep ownership. The recording class implements both interfaces and appends each call to a list,
 * so that install() can put recorders into the slots and hand them back for inspection.
 */
#include "platform/services/Analytics.h"

namespace platform {

namespace {

class DesktopTracker : public AnalyticsTracker
{
public:
    bool isSupported() const override { return false; }
    void create(const QString &) override {}
    void trackView(const QString &) override {}
    void trackEvent(const QString &, const QString &, const QString &, double) override {}
    void setCustomDimension(const QString &, const QString &) override {}
};

class DesktopBackEnd : public AnalyticsBackEnd
{
public:
    void init(const QString &, const QString &, const QString &) override {}
    void sendEvent(const QString &, const QVariantMap &) override {}
};

// Built on first use and returned by reference so that the setter can replace the content.
std::unique_ptr<AnalyticsTracker> &trackerSlot()
{
    static std::unique_ptr<AnalyticsTracker> slot = std::make_unique<DesktopTracker>();
    return slot;
}

std::unique_ptr<AnalyticsBackEnd> &backEndSlot()
{
    static std::unique_ptr<AnalyticsBackEnd> slot = std::make_unique<DesktopBackEnd>();
    return slot;
}

} // namespace

AnalyticsTracker *Analytics::tracker()
{
    return trackerSlot().get();
}

AnalyticsBackEnd *Analytics::backEnd()
{
    return backEndSlot().get();
}

void Analytics::setTracker(std::unique_ptr<AnalyticsTracker> tracker)
{
    // Null restores the desktop tracker, so tracker() never returns null through this path. The
    // previous tracker is destroyed here, which invalidates pointers fetched earlier.
    trackerSlot() = tracker ? std::move(tracker) : std::make_unique<DesktopTracker>();
}

void Analytics::setBackEnd(std::unique_ptr<AnalyticsBackEnd> backEnd)
{
    // The same rule as for the tracker: null brings back the desktop back end, and the old one is
    // destroyed.
    backEndSlot() = backEnd ? std::move(backEnd) : std::make_unique<DesktopBackEnd>();
}

void RecordingAnalytics::create(const QString &trackingId)
{
    calls << Call{QStringLiteral("create"), {trackingId}, {}};
}

void RecordingAnalytics::trackView(const QString &screen)
{
    calls << Call{QStringLiteral("view"), {screen}, {}};
}

void RecordingAnalytics::trackEvent(const QString &category, const QString &action, const QString &label,
                                    double value)
{
    // The number is stored as text with QString's default six significant digits: 2.0 becomes "2",
    // and 1234567 becomes "1.23457e+06".
    calls << Call{QStringLiteral("event"), {category, action, label, QString::number(value)}, {}};
}

void RecordingAnalytics::setCustomDimension(const QString &field, const QString &value)
{
    calls << Call{QStringLiteral("dimension"), {field, value}, {}};
}

void RecordingAnalytics::init(const QString &gameId, const QString &gameKey, const QString &version)
{
    calls << Call{QStringLiteral("init"), {gameId, gameKey, version}, {}};
}

void RecordingAnalytics::sendEvent(const QString &name, const QVariantMap &fields)
{
    // The name goes into args and the fields stay a map; the other recorded calls leave that map
    // empty.
    calls << Call{QStringLiteral("backEvent"), {name}, fields};
}

// Returns copies in the order they were recorded; an unknown kind gives an empty list.
QList<RecordingAnalytics::Call> RecordingAnalytics::callsOf(const QString &kind) const
{
    QList<Call> out;
    for (const Call &c : calls)
        if (c.kind == kind)
            out << c;
    return out;
}

std::pair<RecordingAnalytics *, RecordingAnalytics *> RecordingAnalytics::install(bool trackerSupported)
{
    auto tracker = std::make_unique<RecordingAnalytics>(trackerSupported);
    // The parameter affects the tracker alone, since the back-end interface has no support query.
    auto backEnd = std::make_unique<RecordingAnalytics>(true);
    // The raw pointers must be taken before the moves, which leave both unique_ptrs null. They
    // stay valid only until the slots are set again.
    auto pair = std::make_pair(tracker.get(), backEnd.get());
    Analytics::setTracker(std::move(tracker));
    Analytics::setBackEnd(std::move(backEnd));
    return pair;
}

} // namespace platform
