#pragma once

#include "model/UserProfile.h"
#include "views/AccountFormView.h"

class HTTPService;
class QLineEdit;

// The member's login to the web site with a user name and a password, and the log-out. Its
// information text leads to the registration; a login opens a new home screen, which logs the
// stored member in again by itself.
class Login : public AccountFormView
{
    Q_OBJECT
public:
    static inline const QString ENTER_NAME_TEXT = QStringLiteral("Please enter your username");
    static inline const QString ENTER_CLASS_TEXT = QStringLiteral("Please enter your password");
    static inline const QString CONNECT_LABEL = QStringLiteral("Connect");
    static inline const QString CONNECTING_LABEL = QStringLiteral("Connecting...");
    static inline const QString LOG_OUT_LABEL = QStringLiteral("Log out");
    static inline const QString CONNECTED_LABEL = QStringLiteral("Your connected!");
    // What a logged-in screen shows masked in the password field: never the member's own.
    static inline const QString SHOWN_PASSWORD = QStringLiteral("password");

    explicit Login(QWidget *parent = nullptr);
    ~Login() override;

    // Which information text is shown.
    enum class Info { None, Start, LoggedOut, Refused, Welcome };
    // The HTML of each text; `firstName` only for the welcome text.
    static QString infoHtml(Info info, double size, const QString &firstName = QString());

    // --- what the screen shows (tests, screenshots) ---
    Info shownInfo() const { return _shownInfo; }
    QLineEdit *userNameField() const { return _userNameTf; }
    QLineEdit *passwordField() const { return _classCodeTf; }
    bool connectedSwitch() const { return _connectedSwitch; }

    void loginClicked();

protected:
    void creationComplete() override;
    void handleResize() override;
    void onOrientationChange() override;
    void back_clickHandler() override;
    void tapped() override { checkforlink(); }
    void clearUp() override;

private:
    void setUp();
    void loginHandler(bool fromSetup);
    void showInfo(Info info);
    void resetLoginButton();
    void exit();
    void logOut();
    void showConnectionError();
    void checkforlink();
    bool loggedInProfile() const;

    HTTPService *_httpService = nullptr;
    UserProfile newProfile;
    bool _profileRead = false;
    bool _connectedSwitch = false;
    Info _shownInfo = Info::None;
    QWidget *_group = nullptr;
    QLineEdit *_userNameTf = nullptr;
    QLineEdit *_classCodeTf = nullptr;
};
