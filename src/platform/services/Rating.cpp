#include "platform/services/Rating.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/services/Sharing.h"
#include "platform/storage/PrivateStorage.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

Rating *Rating::instance()
{
    static Rating *rating = new Rating;
    return rating;
}

Rating::Rating()
{
    connect(Dialogs::instance(), &Dialogs::closed, this, &Rating::dialogClosed);
    connect(Dialogs::instance(), &Dialogs::cancelled, this, [this](int id) {
        if (id != DIALOG_ID || !_showing)
            return;
        _showing = false;
        emit dialogCancelled();
    });
}

bool Rating::initialise()
{
    _launches = 0;
    _events = 0;
    _firstLaunchMs = 0;
    _autoPrompt = true;
    const PrivateStorage::ReadResult stored = PrivateStorage::readFile(STORAGE_KEY);
    if (stored.status != PrivateStorage::ReadResult::Read)
        return stored.status == PrivateStorage::ReadResult::Missing;
    const QJsonObject state = QJsonDocument::fromJson(stored.bytes).object();
    if (state.isEmpty())
        return false;
    _launches = qMax(0, state.value(QStringLiteral("launches")).toInt());
    _events = qMax(0, state.value(QStringLiteral("events")).toInt());
    _firstLaunchMs = qint64(state.value(QStringLiteral("firstLaunch")).toDouble());
    _autoPrompt = state.value(QStringLiteral("autoPrompt")).toBool(true);
    return true;
}

void Rating::save() const
{
    const QJsonObject state{{QStringLiteral("launches"), _launches},
                            {QStringLiteral("events"), _events},
                            {QStringLiteral("firstLaunch"), double(_firstLaunchMs)},
                            {QStringLiteral("autoPrompt"), _autoPrompt}};
    // Nothing waits for the answer: the state reaches the disk while the caller goes on.
    PrivateStorage::writeSoon(STORAGE_KEY, QJsonDocument(state).toJson(QJsonDocument::Compact));
}

void Rating::setApplicationId(const QString &id, Store store)
{
    _applicationId = id;
    _store = store;
}

void Rating::setAutoPrompt(bool on)
{
    _autoPrompt = on;
    save();
}

void Rating::applicationLaunched()
{
    ++_launches;
    if (_firstLaunchMs == 0)
        _firstLaunchMs = QDateTime::currentMSecsSinceEpoch();
    save();
    if (promptIsDue())
        showPrompt();
}

void Rating::userDidSignificantEvent()
{
    ++_events;
    save();
    if (promptIsDue())
        showPrompt();
}

void Rating::resetCounts()
{
    _launches = 0;
    _events = 0;
    _firstLaunchMs = QDateTime::currentMSecsSinceEpoch();
    save();
}

bool Rating::promptIsDue() const
{
    if (!_autoPrompt || _showing || _events < _eventsUntilPrompt)
        return false;
    if (_daysUntilPrompt < 0)
        return true;
    const qint64 waited = QDateTime::currentMSecsSinceEpoch() - _firstLaunchMs;
    // Widened to 64 bits before multiplying: 25 days is 2,160,000,000 ms, above the 2,147,483,647
    // a 32-bit int holds.
    return waited >= qint64(_daysUntilPrompt) * 86400000;
}

void Rating::showPrompt()
{
    // Holds back automatic prompts until an answer arrives. The order of the labels must match the
    // "0" and "1" that dialogClosed tests.
    _showing = true;
    Dialogs::instance()->showAlert(DIALOG_ID, _title, _message, {_rateLabel, _declineLabel, _laterLabel});
    emit dialogDisplayed();
}

void Rating::dialogClosed(int id, const QString &button)
{
    if (id != DIALOG_ID || !_showing)
        return;
    // Cleared before the signals, so a slot can already raise a new prompt. The counts stay: with
    // the defaults, the second event prompts and the third prompts again, unless a listener resets
    // them or turns the prompt off.
    _showing = false;
    if (button == QLatin1String("0")) {
        if (_storePage.isValid())
            Browser::open(_storePage);
        emit rateChosen();
    } else if (button == QLatin1String("1")) {
        emit declineChosen();
    } else {
        emit laterChosen();
    }
}

} // namespace platform
