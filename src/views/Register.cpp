/*
 * Builds the registration form, lays it out beside or below the notepad, checks the entries and
 * sends them through the HTTP service. setUp() makes the widgets once, and each resize then places
 * them in two passes, the second relying on positions from the first. A press of the button runs
 * the checks in order, and the first failure ends it with a dialog. Otherwise listeners for the
 * three outcomes are attached before the request goes out. fields() gives the one order that rows,
 * tabbing and moving on by key all follow.
 */
#include "views/Register.h"

#include "components/ButtonBar.h"
#include "components/ConnectionSpinner.h"
#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/HTTPService.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/TextField.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

namespace {

int whole(double v)
{
    return HomeScreenOrientationValues::toWhole(v);
}

// The role bar and the six entry fields; the list built in onOrientationChange() must have this
// many rows for the column's height to fit.
constexpr int ROWS = 7;
// The space of all gaps together, in units of sy: shared among the six gaps between seven rows, it
// gives 4 each.
constexpr double ROWS_SPACING = 24;

} // namespace

const Register::Check Register::NO_ROLE{
    36, QStringLiteral("Missing Details"),
    QStringLiteral("Please select whether you are a Student, Teacher or Parent")};
const Register::Check Register::MISSING_DETAILS{
    37, QStringLiteral("Missing Details"),
    QStringLiteral("Please make sure that you have filled out all the details")};
const Register::Check Register::SHORT_PASSWORD{
    39, QStringLiteral("Password Error"), QStringLiteral("Your password must be at least 6 characters long")};
const Register::Check Register::PASSWORD_MISMATCH{
    38, QStringLiteral("Password Mismatch"),
    QStringLiteral("Your password and password confirmation do not match")};
const Register::Check Register::BAD_EMAIL{40, QStringLiteral("Email Error"),
                                          QStringLiteral("Your email address is not valid")};

Register::Register(QWidget *parent) : AccountFormView(parent)
{
    setObjectName(QStringLiteral("Register"));
}

Register::~Register() = default;

bool Register::isValidEmail(const QString &email)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9_.%+-]+@[A-Za-z0-9_.-]+\\.[A-Za-z]{2,4}")));
    return form.match(email).hasMatch();
}

QString Register::instructionHtml(double size)
{
    return htmlOf(
        {{QStringLiteral("Start revising with a Pelliton account."), QStringLiteral("#000000"), true},
         {QStringLiteral("\n\n")},
         {QStringLiteral("Please select whether you are a student, teacher or parent and enter your "
                         "details.")}},
        size);
}

QList<QLineEdit *> Register::fields() const
{
    return {_firstname, _email, _school, _userNameTf, _password, _passwordConfirm};
}

void Register::creationComplete()
{
    // Data of another type, or none, casts to null, and then no widget is made.
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

void Register::setUp()
{
    setUpFrame(QStringLiteral("dashboard login"));
    _httpService = _fatController->httpService();

    _infoText = makeInfoText(QStringLiteral("_instructLabel"), this);
    _infoText->setCursor(Qt::ArrowCursor);
    _column = new QScrollArea(this);
    _column->setObjectName(QStringLiteral("column"));
    _column->setFrameShape(QFrame::NoFrame);
    _column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content's size is set by hand in onOrientationChange(), so the scroll area must not
    // resize it to the viewport.
    _column->setWidgetResizable(false);
    _column->viewport()->setAutoFillBackground(false);
    _columnContent = new QWidget;
    _columnContent->setObjectName(QStringLiteral("columnContent"));
    // The scroll area takes ownership of the content, which is why that was made without a parent.
    _column->setWidget(_columnContent);

    _role = new ButtonBar(_columnContent);
    _role->setObjectName(QStringLiteral("_role"));
    _role->setDataProvider(ROLES);
    _firstname = makeField(QStringLiteral("_firstname"), QStringLiteral("Your name"), false, _columnContent);
    _email = makeField(QStringLiteral("_email"), QStringLiteral("Your email"), false, _columnContent);
    _school =
        makeField(QStringLiteral("_school"), QStringLiteral("Your school's name"), false, _columnContent);
    _userNameTf = makeField(QStringLiteral("_userNameTf"), ENTER_NAME_TEXT, false, _columnContent);
    _password = makeField(QStringLiteral("_password"), ENTER_CLASS_TEXT, true, _columnContent);
    _passwordConfirm = makeField(QStringLiteral("_passwordConfirm"), QStringLiteral("Confirm your password"),
                                 true, _columnContent);
    // The hint is added to those the field already has, so that nothing makeField() may have set
    // is lost.
    _email->setInputMethodHints(_email->inputMethodHints() | Qt::ImhEmailCharactersOnly);
    const QList<QLineEdit *> chain = fields();
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    _connected = new ConnectionSpinner(this);
    makeButton(REGISTER_LABEL);
    _column->show();

    connect(_role, &ButtonBar::changed, this, &Register::changeSelection);
    for (QLineEdit *field : chain)
        field->installEventFilter(this);
    connect(_passwordConfirm, &QLineEdit::returnPressed, this, &Register::enterPressed);
    loginBut->addEventListener(PLButton::CLICKED, this, [this](const platform::Event &) { loginClicked(); });

    // Comes last because the layout methods use the widgets made above without checking them for
    // null.
    startResizing();
}

void Register::handleResize()
{
    resizeStep();
    // Runs after the resize step, since it measures from the notepad, the instruction text and the
    // button.
    loginHandler();
}

void Register::onOrientationChange()
{
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;
    const double W = _values.theStage.fullScreenWidth;
    placeNotepad(landscape ? W / 2 + 20 * sx : W);

    placeInfoText();

    const int width = std::max(0, _values.textFieldWidth());
    const int height = fieldHeight();
    // With a row height of 30 and sy at 1 the rows start at 0, 34, 68 and so on to 204. The last
    // one ends at 234, which is the content height set below (7 * 30 + 24).
    const double spacing = ROWS_SPACING * sy / (ROWS - 1);
    QList<QWidget *> rows{_role};
    for (QLineEdit *field : fields())
        rows << field;
    for (int i = 0; i < rows.size(); ++i) {
        rows[i]->setFont(fieldFont());
        rows[i]->setGeometry(0, whole(i * (height + spacing)), width, height);
    }
    _columnContent->resize(width, whole(ROWS * height + ROWS_SPACING * sy));

    const int butWidth = std::max(0, _values.registerButWidth());
    const double buttonHeight = 47 * Constants::SCALE_Y;
    // In landscape the button is centred on the notepad's page and stands inside it, 25 sy above
    // its bottom. In portrait it is centred on the screen and starts where the notepad ends.
    if (landscape)
        placeButton(butWidth, _notepad->x() + (_notepad->pageRight() - butWidth) / 2,
                    _values.notePadBottom() - buttonHeight - 25 * sy);
    else
        placeButton(butWidth, (W - butWidth) / 2, _values.notePadBottom());
}

void Register::loginHandler()
{
    // The text is set before its height is read below, because the font size in it follows the
    // layout and moves the bottom edge.
    _infoText->setHtmlText(instructionHtml(_values.infoTextFontSize()));
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;
    const double W = _values.theStage.fullScreenWidth;
    const double H = _values.theStage.fullScreenHeight;
    const int width = std::max(0, _values.textFieldWidth());
    const double textBottom = _infoText->y() + _infoText->fieldHeight();
    // The column leaves room for its scroll bar beside the fields.
    const int columnWidth = width + _column->verticalScrollBar()->sizeHint().width();
    double x = 0;
    double y = 0;
    if (landscape) {
        const double padRight = _notepad->x() + _notepad->pageRight();
        // Centres the fields in what is left beside the notepad: with a screen width of 480, a
        // page edge at 260 and fields 180 wide, x is 260 + 40 / 2 = 280. The scroll bar's room is
        // not counted.
        x = padRight + (W - padRight - width) / 2;
        y = (H - Constants::ACTION_BAR_HEIGHT - (ROWS * fieldHeight() + ROWS_SPACING * sy)) / 2;
    } else {
        x = (W - width) / 2;
        y = textBottom + 10 * sy;
    }
    _column->setGeometry(whole(x), whole(y), columnWidth, std::max(0, _values.registerScrollerHeight()));

    _connected->setVisible(_values.connectedVisibility());
    placeConnected(loginBut->x() + loginBut->backGroundWidth() / 2, textBottom + 10 * sy);
    resetLoginButton();
}

// Restores the hints and the button's label but leaves typed text alone, so after a connection
// error the user can press again without filling in the form anew.
void Register::resetLoginButton()
{
    _firstname->setPlaceholderText(QStringLiteral("Your name"));
    _email->setPlaceholderText(QStringLiteral("Your email"));
    _school->setPlaceholderText(QStringLiteral("Your school's name"));
    _userNameTf->setPlaceholderText(ENTER_NAME_TEXT);
    _password->setPlaceholderText(ENTER_CLASS_TEXT);
    _passwordConfirm->setPlaceholderText(QStringLiteral("Confirm your password"));
    loginBut->setText(REGISTER_LABEL);
    loginBut->positionBasedOnOrientation();
}

void Register::changeSelection(int index)
{
    // The bar keeps a selection once one is made: tapping the selected role leaves it selected.
    _roleSelection = ROLES.value(index);
}

void Register::focusListener(QLineEdit *field)
{
    nextFocusTextField = fieldAfter(field);
}

QLineEdit *Register::fieldAfter(QLineEdit *field) const
{
    const QList<QLineEdit *> chain = fields();
    const qsizetype at = chain.indexOf(field);
    // The confirmation, being last, has no successor, and neither has a widget that is not in the
    // list; both give null, which changeField() takes as nowhere to go.
    return at >= 0 && at + 1 < chain.size() ? chain[at + 1] : nullptr;
}

void Register::changeField()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (nextFocusTextField) {
        nextFocusTextField->setFocus(Qt::OtherFocusReason);
        _column->ensureWidgetVisible(nextFocusTextField);
    }
}

void Register::enterPressed()
{
    // Return in the last field just gives up the focus; it does not send the form.
    _passwordConfirm->clearFocus();
}

void Register::showCheck(const Check &check)
{
    platform::Dialogs::instance()->showAlert(check.dialog, check.title, check.message);
}

void Register::loginClicked()
{
    if (_roleSelection.isNull())
        return showCheck(NO_ROLE);
    // The confirmation is left out here. If it is empty, the comparison below catches it, since by
    // then the password is known to have at least six characters. Nothing is trimmed, so a single
    // space counts as filled in.
    for (QLineEdit *field : {_firstname, _email, _school, _userNameTf, _password})
        if (field->text().isEmpty())
            return showCheck(MISSING_DETAILS);
    if (_password->text().size() < MIN_PASSWORD_LENGTH)
        return showCheck(SHORT_PASSWORD);
    if (_password->text() != _passwordConfirm->text())
        return showCheck(PASSWORD_MISMATCH);
    if (!isValidEmail(_email->text()))
        return showCheck(BAD_EMAIL);

    loginBut->setText(CONNECTING_LABEL);
    loginBut->positionBasedOnOrientation();
    _connected->spin();
    // Listeners from an earlier press are dropped first; otherwise a second attempt would handle
    // each answer twice.
    _httpService->removeAllListeners(this);
    _httpService->addEventListener(HTTPService::SHOW_CONNECTION_ERROR, this,
                                   [this](const platform::Event &) { showConnectionError(); });
    _httpService->addEventListener(HTTPService::REG_SUCCESS, this,
                                   [this](const platform::Event &) { regSuccess(); });
    _httpService->addEventListener(HTTPService::REG_ERROR, this,
                                   [this](const platform::Event &) { regError(); });
    // Handed over before the request, so that the name is with the controller by the time an
    // accepted reply returns to the login screen.
    _fatController->setUserName(_userNameTf->text());
    _httpService->emailSubscribeCall(_roleSelection, _firstname->text(), _email->text(), _school->text(),
                                     _userNameTf->text(), _password->text());
}

void Register::regSuccess()
{
    loginBut->setText(REGISTERED_LABEL);
    loginBut->positionBasedOnOrientation();
    // Two accepted replies still leave by one pop, back to the login screen.
    if (_leaving)
        return;
    _leaving = true;
    popScreen();
}

void Register::regError()
{
    // Brings back the label that invites a press; the entries stay as typed for another attempt.
    loginBut->setText(REGISTER_LABEL);
    loginBut->positionBasedOnOrientation();
}

void Register::showConnectionError()
{
    // Removed before the dialog opens, so that a further error from the same attempt does not open
    // a second one. The next press adds the listener again.
    _httpService->removeEventListener(HTTPService::SHOW_CONNECTION_ERROR, this);
    showConnectionErrorDialog();
    resetLoginButton();
}

void Register::clearUp()
{
    // While this is still the current view its connections are needed, so nothing is released yet.
    if (isCurrentView())
        return;
    _httpService->removeAllListeners(this);
    for (QLineEdit *field : fields())
        field->removeEventFilter(this);
    disconnect(_role, nullptr, this, nullptr);
    disconnect(_passwordConfirm, nullptr, this, nullptr);
    loginBut->removeEventListener(PLButton::CLICKED, this);
    releaseFrame();
}

bool Register::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && fields().contains(field)) {
        // Entering a field notes its successor for a later move-on key. The event is passed on
        // below, because the field itself must still handle its focus.
        if (event->type() == QEvent::FocusIn)
            focusListener(field);
        // The confirmation is excepted because its Return key is handled through returnPressed and
        // enterPressed(). For the other fields a key that was taken stops here and does not reach
        // the field.
        if (field != _passwordConfirm && takeMoveOnKey(event, [this] { changeField(); }))
            return true;
    }
    return AccountFormView::eventFilter(watched, event);
}
