#pragma once

#include "views/AccountFormView.h"

#include <QList>
#include <QPointer>

class ButtonBar;
class HTTPService;
class QLineEdit;
class QScrollArea;

// A new account on the web site, as a student, a teacher or a parent: the form is checked on the
// device, then sent; an accepted registration returns to the login screen with the new user name
// filled in. Nothing is stored on the device.
class Register : public AccountFormView
{
    Q_OBJECT
public:
    static inline const QString ENTER_NAME_TEXT = QStringLiteral("Your username");
    static inline const QString ENTER_CLASS_TEXT = QStringLiteral("Your password");
    static inline const QString REGISTER_LABEL = QStringLiteral("Register");
    static inline const QString CONNECTING_LABEL = QStringLiteral("Connecting...");
    static inline const QString REGISTERED_LABEL = QStringLiteral("Registered!");
    static inline const QStringList ROLES = {QStringLiteral("Student"), QStringLiteral("Teacher"),
                                             QStringLiteral("Parent")};

    // The checks of a press, in order, with their dialogs.
    struct Check {
        int dialog;
        QString title;
        QString message;
    };
    static const Check NO_ROLE;
    static const Check MISSING_DETAILS;
    static const Check SHORT_PASSWORD;
    static const Check PASSWORD_MISMATCH;
    static const Check BAD_EMAIL;
    static constexpr int MIN_PASSWORD_LENGTH = 6;

    explicit Register(QWidget *parent = nullptr);
    ~Register() override;

    // The whole text has the form name@domain.tld, with ASCII letters only and a final part of two
    // to four letters; nothing is trimmed.
    static bool isValidEmail(const QString &email);
    static QString instructionHtml(double size);

    // --- what the screen shows (tests, screenshots) ---
    ButtonBar *roleBar() const { return _role; }
    // The six fields in focus order: name, e-mail, school, user name, password, confirmation.
    QList<QLineEdit *> fields() const;
    QString roleSelection() const { return _roleSelection; }
    QScrollArea *column() const { return _column; }

    void loginClicked();

protected:
    void creationComplete() override;
    void handleResize() override;
    void onOrientationChange() override;
    void back_clickHandler() override { popScreen(); }
    void clearUp() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp();
    void loginHandler();
    void resetLoginButton();
    void changeSelection(int index);
    void focusListener(QLineEdit *field);
    void changeField();
    void enterPressed();
    void regSuccess();
    void regError();
    void showConnectionError();
    void showCheck(const Check &check);
    QLineEdit *fieldAfter(QLineEdit *field) const;

    HTTPService *_httpService = nullptr;
    QScrollArea *_column = nullptr;
    QWidget *_columnContent = nullptr;
    ButtonBar *_role = nullptr;
    QLineEdit *_firstname = nullptr;
    QLineEdit *_email = nullptr;
    QLineEdit *_school = nullptr;
    QLineEdit *_userNameTf = nullptr;
    QLineEdit *_password = nullptr;
    QLineEdit *_passwordConfirm = nullptr;
    QString _roleSelection;
    QPointer<QLineEdit> nextFocusTextField;
    bool _leaving = false;
};
