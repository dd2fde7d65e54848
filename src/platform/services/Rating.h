#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace platform {

// The app-rating prompt: counts launches and significant events across runs and, once enough
// events have happened, asks the user to rate the application. "Sure" opens the store page in the
// browser; the caller decides what the other answers do to the counts.
//
// The prompt is a dialog of the dialog service under its own identifier, outside the numbers the
// screens use, so it closes like any other dialog (and tests close it with the recording backend).
class Rating : public QObject
{
    Q_OBJECT
public:
    static constexpr int DIALOG_ID = 1001;
    // The key of the stored counts in private storage.
    static inline const QString STORAGE_KEY = QStringLiteral("RATING_PROMPT_STATE");

    enum class Store { Apple, Android };

    static Rating *instance();

    // Reads the stored counts; returns false (the counts start at zero) when they cannot be read.
    bool initialise();
    void setApplicationId(const QString &id, Store store);
    QString applicationId() const { return _applicationId; }
    Store store() const { return _store; }
    // Where "Sure" leads on this desktop.
    void setStorePage(const QUrl &page) { _storePage = page; }

    void setTitle(const QString &title) { _title = title; }
    void setMessage(const QString &message) { _message = message; }
    void setRateLabel(const QString &label) { _rateLabel = label; }
    void setDeclineLabel(const QString &label) { _declineLabel = label; }
    void setLaterLabel(const QString &label) { _laterLabel = label; }
    QString title() const { return _title; }
    QString message() const { return _message; }

    void setSignificantEventsUntilPrompt(int count) { _eventsUntilPrompt = count; }
    int significantEventsUntilPrompt() const { return _eventsUntilPrompt; }
    // Days since the first launch before the prompt may come; negative: no wait.
    void setDaysUntilPrompt(int days) { _daysUntilPrompt = days; }
    int daysUntilPrompt() const { return _daysUntilPrompt; }
    void setAutoPrompt(bool on);
    bool autoPrompt() const { return _autoPrompt; }

    void applicationLaunched();
    // A significant event (a good result); may show the prompt.
    void userDidSignificantEvent();
    // Back to no launches and no events (the first-launch date restarts too).
    void resetCounts();

    int launchCount() const { return _launches; }
    int significantEventCount() const { return _events; }
    bool promptIsDue() const;
    void showPrompt();

signals:
    void dialogDisplayed();
    void dialogCancelled();
    void rateChosen();
    void laterChosen();
    void declineChosen();

private:
    Rating();
    void save() const;
    void dialogClosed(int id, const QString &button);

    QString _applicationId;
    Store _store = Store::Android;
    QUrl _storePage;
    QString _title;
    QString _message;
    QString _rateLabel = QStringLiteral("Rate");
    QString _declineLabel = QStringLiteral("No thanks");
    QString _laterLabel = QStringLiteral("Later");
    int _eventsUntilPrompt = 2;
    int _daysUntilPrompt = -1;
    bool _autoPrompt = true;
    int _launches = 0;
    int _events = 0;
    qint64 _firstLaunchMs = 0;
    bool _showing = false;
};

} // namespace platform
