/*
 * Declares a help screen whose private steps for set-up, choice of buttons and layout stand behind
 * the protected view hooks, with private handlers for what the user can ask for. The widgets are
 * held as plain pointers that start null, so the accessors that return them give null until the
 * screen has been built. Text size, scale factors and a clean-up flag are kept beside them as the
 * state of the current layout.
 */
#pragma once

#include "model/InfoScreenOrientationValues.h"
#include "model/UserProfile.h"
#include "platform/navigator/View.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class FacebookShare;
class NotepadStretch;
class PellitonFatController;
class PLButton;
class QScrollArea;
class QToolButton;

namespace platform {
class TextField;
}

// The help screen: questions and answers on a notepad, and a column of buttons that lead to the
// login and class-dashboard screens, the maker's other subjects and Twitter account, a Facebook
// share of the application and the reset of the chosen exam board.
class InfoPage : public platform::View
{
    Q_OBJECT
public:
    // Static inline members have one definition shared by the files that include this header. They
    // are filled during static initialisation, so another file's static initialiser can't count on
    // them.
    static inline const QString LOG_IN = QStringLiteral("Log in");
    static inline const QString LOG_OUT = QStringLiteral("Log out");
    static inline const QString CONNECT_DASHBOARD = QStringLiteral("Connect to Class Dashboard");
    static inline const QString DISCONNECT_DASHBOARD = QStringLiteral("Disconnect from Class Dashboard");
    static inline const QString ASSIGNMENTS = QStringLiteral("View Class Assignments");
    static inline const QString DOWNLOAD_SUBJECTS = QStringLiteral("Download other subjects");
    static inline const QString FOLLOW_TWITTER = QStringLiteral("Follow us on Twitter");
    static inline const QString SHARE_FACEBOOK = QStringLiteral("Share on Facebook");
    static inline const QString RESET_OPTIONS = QStringLiteral("Reset options");
    static inline const QString TRACKER_CATEGORY = QStringLiteral("infoUIButtonPressed");

    explicit InfoPage(QWidget *parent = nullptr);
    ~InfoPage() override;

    QObject *createReturnObject() override;

    // The help text's HTML at a text size.
    static QString helpText(int fontSize);

    // What the screen shows (the application's own checks and tests).
    QStringList buttonLabels() const { return butLabels; }
    QList<PLButton *> buttons() const;
    platform::TextField *questionLabel() const { return _questionLabel; }
    QScrollArea *scroller() const { return _scroller; }
    NotepadStretch *notepad() const { return notpadstrectch; }
    QToolButton *homeButton() const { return _homeButton; }
    int fontSize() const { return myFontSize; }
    bool cleanedUp() const { return _cleanedUp; }

protected:
    void creationComplete() override;
    void viewActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp();
    void chooseButtons();
    void layOut();
    void reLogin();
    void clearUp();
    QString identity() const;
    void track(const QString &action) const;

    // --- handlers ---
    void goLogin();
    void goDashboard();
    void goAssignments();
    void downloadSubjects();
    void followTwitter();
    void shareFacebook();
    void resetOptions();
    void goHome();

    PellitonFatController *_fatController = nullptr;
    // Empty is a state of its own, distinct from a profile without a registered member. The
    // optional holds the value itself, so UserProfile must be complete here, unlike the classes
    // declared above.
    std::optional<UserProfile> newProfile;
    QStringList butLabels;
    QList<std::function<void()>> butEventListeners;
    QWidget *butContainer = nullptr;
    // A QPointer turns null when its button is destroyed, so an entry must be tested before use.
    QList<QPointer<PLButton>> _buttons;
    QScrollArea *_scroller = nullptr;
    QWidget *_scrollerGroup = nullptr;
    platform::TextField *_questionLabel = nullptr;
    NotepadStretch *notpadstrectch = nullptr;
    QToolButton *_homeButton = nullptr;
    FacebookShare *_facebookShare = nullptr;
    InfoScreenOrientationValues infoScreenOrientationValues;
    int myFontSize = 12;
    double _scaleX = 1;
    double _scaleY = 1;
    bool _cleanedUp = false;
    // Each handle lets one connection be cut without touching the screen's others.
    QMetaObject::Connection _stageResize;
    QMetaObject::Connection _transitionEnd;
};
