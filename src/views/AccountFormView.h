#pragma once

#include "model/DashBoardOrientationValues.h"
#include "platform/navigator/View.h"

#include <QFont>
#include <QString>

#include <functional>

class ConnectionSpinner;
class NotepadStretch;
class PellitonFatController;
class PLButton;
class QLineEdit;
class QToolButton;
namespace platform {
class TextField;
}

// What the login and registration forms share: the controller handed in and back, the action bar
// (back and home), the notepad, the information text, the fields, the connection graphic and the
// main button, the resize step with the orientation rule, the connection-error dialog, and the
// clean-up hooks once another screen is current.
class AccountFormView : public platform::View
{
    Q_OBJECT
public:
    explicit AccountFormView(QWidget *parent = nullptr);
    ~AccountFormView() override;

    QObject *createReturnObject() override;

    // One run of the information text: the HTML of `text` (escaped) in "Helvetica" at `size`.
    struct Run {
        QString text;
        QString colour = QStringLiteral("#000000");
        bool bold = false;
        bool underline = false;
    };
    static QString htmlOf(const QList<Run> &runs, double size);
    static inline const QString BLANK_LINE = QStringLiteral("<br><br>");

    // --- what the form shows (tests, screenshots) ---
    platform::TextField *infoText() const { return _infoText; }
    PLButton *mainButton() const { return loginBut; }
    ConnectionSpinner *connectedGraphic() const { return _connected; }
    QToolButton *backButton() const { return _backButton; }
    QToolButton *homeButton() const { return _homeButton; }
    bool cleanedUp() const { return _cleanedUp; }

protected:
    PellitonFatController *_fatController = nullptr;
    DashBoardOrientationValues _values;
    QString theOrientation = QStringLiteral("notSet");
    double sx = 1;
    double sy = 1;
    double sa = 1;
    NotepadStretch *_notepad = nullptr;
    platform::TextField *_infoText = nullptr;
    ConnectionSpinner *_connected = nullptr;
    PLButton *loginBut = nullptr;
    bool _cleanedUp = false;

    QString identity() const;
    bool isCurrentView() const;

    // The frame at the start: tab bar, screen view, notepad, bar buttons, transitions and identity.
    void setUpFrame(const QString &screenView);
    // The information text (`name`), tapped through tapped().
    platform::TextField *makeInfoText(const QString &name, QWidget *parent);
    // A one-line input with its prompt; masked for passwords.
    QLineEdit *makeField(const QString &name, const QString &prompt, bool masked, QWidget *parent);
    void makeButton(const QString &text);
    // The last of the start: a first resize, then one at every stage resize.
    void startResizing();

    // Every resize: the frame's step, then what the screen does at each resize.
    virtual void handleResize() = 0;
    // Scale factors and orientation rule; a layout only when the orientation changed.
    void resizeStep();
    virtual void onOrientationChange() = 0;
    // Lays out the button for a width and places it; the label size is the form's.
    void placeButton(int width, double x, double y);
    // The notepad from the top left, `width` wide, down to the layout's lower edge.
    void placeNotepad(double width);
    // The information text in "Helvetica" at the layout's size, on the notepad page below its
    // binder holes, as wide as the page's writing area.
    void placeInfoText();
    // The fields' font: the information text's size.
    QFont fieldFont() const;
    // The graphic at the size the layout gives, its top middle at (centreX, y).
    void placeConnected(double centreX, double y);
    int fieldHeight() const;

    void showConnectionErrorDialog();
    void pushNewHome();
    void popScreen();

    virtual void back_clickHandler() = 0;
    virtual void homeBtn_clickHandler();
    // A tap on the information text.
    virtual void tapped() {}
    // The end of a transition of the navigator while the screen exists.
    virtual void clearUp() = 0;
    // Stops the frame's own listeners; the screens call it from their clean-up.
    void releaseFrame();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Two fields filled one after the other (a name, then a password or class code): Enter,
    // Return or Tab in the first moves on to the second, and Enter or Return in the second leaves
    // it. releaseFrame() stops both.
    void chainFields(QLineEdit *first, QLineEdit *second);

    // A key event of a field that moves on to the next one: the key-up of Enter, Return or Tab
    // calls `moveOn`; Tab's press is swallowed, so that Tab moves on at its key-up like the others
    // and not by the window's own focus chain. True when the event is one of these keys, which the
    // field's filter then swallows.
    static bool takeMoveOnKey(const QEvent *event, const std::function<void()> &moveOn);

private:
    QLineEdit *_firstField = nullptr;
    QLineEdit *_secondField = nullptr;
    QToolButton *_backButton = nullptr;
    QToolButton *_homeButton = nullptr;
    QMetaObject::Connection _stageResize;
    QMetaObject::Connection _transitionEnd;
};
