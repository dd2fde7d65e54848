#pragma once

#include "model/UserProfile.h"
#include "views/AccountFormView.h"

class QLineEdit;
class QScrollArea;

// The class-code screen: a logged-in member joins a teacher's class dashboard with the class code
// the teacher gave out, or leaves it again. An accepted code leaves the class link in storage.
class DashboardLogin : public AccountFormView
{
    Q_OBJECT
public:
    // The stored class link: [display name, class code, member user name]; empty for none.
    static inline const QString ZZISH_CREDENTIALS = QStringLiteral("ZZISH_CREDENTIALS");
    static inline const QString ENTER_CLASS_TEXT = QStringLiteral("Please enter your class code");
    static inline const QString CONNECT_LABEL = QStringLiteral("Connect");
    static inline const QString CONNECTING_LABEL = QStringLiteral("Connecting...");
    static inline const QString DISCONNECT_LABEL = QStringLiteral("Disconnect");
    static inline const QString CONNECTED_LABEL = QStringLiteral("Your connected!");
    static inline const QString NOT_SET = QStringLiteral("notSet");
    static constexpr int LOGIN_FIRST_DIALOG = 16;
    static constexpr int SCROLL_BAR_WIDTH = 4;

    explicit DashboardLogin(QWidget *parent = nullptr);
    ~DashboardLogin() override;

    // The explanatory text's HTML at a font size.
    static QString infoHtml(double size);

    // --- what the screen shows (tests, screenshots) ---
    QLineEdit *userNameField() const { return _userNameTf; }
    QLineEdit *classCodeField() const { return _classCodeTf; }
    bool connectedSwitch() const { return _connectedSwitch; }

    void loginClicked();

protected:
    void creationComplete() override;
    void handleResize() override;
    void onOrientationChange() override;
    void back_clickHandler() override;
    void homeBtn_clickHandler() override;
    void tapped() override { checkforlink(); }
    void clearUp() override;

private:
    void setUp();
    void memberCheck();
    void resetLoginButton();
    void exit();
    void goLoginPage();
    void checkforlink();
    QString displayName() const;

    UserProfile newProfile;
    bool _connectedSwitch = false;
    QString user;
    QScrollArea *_textScroller = nullptr;
    QWidget *_group = nullptr;
    QLineEdit *_userNameTf = nullptr;
    QLineEdit *_classCodeTf = nullptr;
};
