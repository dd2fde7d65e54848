/*
 * Builds and lays out the common frame of a form screen: a notepad, a tappable info text, two
 * linked input fields, one button, and Back and Home in the action bar. setUpFrame() comes first,
 * since the placing methods use the notepad and scale it sets. startResizing() then calls
 * handleResize() at once and on later stage resizes, while resizeStep() refreshes the scales. Taps
 * and keys arrive through eventFilter(). releaseFrame() ends this by dropping the filters and the
 * stage and navigator connections, and its _cleanedUp flag guards their callbacks.
 */
#include "views/AccountFormView.h"

#include "components/ConnectionSpinner.h"
#include "components/NotepadStretch.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/HTTPService.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/TextField.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "platform/text/QtTextMetrics.h"
#include "views/MCQBaseView.h"
#include "views/PellitonHomeView.h"
#include "views/ScreenSupport.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace {

int whole(double v)
{
    return HomeScreenOrientationValues::toWhole(v);
}

} // namespace

AccountFormView::AccountFormView(QWidget *parent) : platform::View(parent)
{}

AccountFormView::~AccountFormView() = default;

QObject *AccountFormView::createReturnObject()
{
    return _fatController;
}

QString AccountFormView::identity() const
{
    return views::identityOf(this);
}

// True from the time setUpFrame() records this screen's identity in the controller until another
// identity is recorded there; false without a controller.
bool AccountFormView::isCurrentView() const
{
    return _fatController && _fatController->theCurrentView() == identity();
}

QString AccountFormView::htmlOf(const QList<Run> &runs, double size)
{
    QString html;
    for (const Run &run : runs) {
        // Texts are plain: names from the web site never become markup.
        QString text = run.text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>"));
        if (run.bold)
            text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        if (run.underline)
            text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
        // Colour and text go in through one two-argument arg() call, which replaces both markers
        // in a single pass. With separate calls, a text that itself contains "%3" could be taken
        // for a marker.
        html += QStringLiteral("<font face=\"Helvetica\" size=\"%1\" color=\"%2\">%3</font>")
                    .arg(size)
                    .arg(run.colour, text);
    }
    return html;
}

// Needs _fatController to be set already, as it is used here without a null check.
void AccountFormView::setUpFrame(const QString &screenView)
{
    MCQBaseView::hideTabBarOf(this);
    if (MCQBaseView::trackerActive())
        platform::Analytics::tracker()->trackView(screenView);

    const QSize stage = platform::Stage::instance()->size();
    // The average scale is 1 on a stage of 320 by 480 (800 / 800) and 2 on one of 640 by 960.
    sa = (stage.width() + stage.height()) / 800.0;
    _values.theStage = {double(stage.width()), double(stage.height())};
    _values.scaleFactorAverage = sa;
    _notepad = new NotepadStretch(this);
    _notepad->setObjectName(QStringLiteral("notepad"));
    // The notepad is only a backdrop, so mouse events pass through it to what lies beneath.
    _notepad->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (navigator())
        _transitionEnd = connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this] {
            // Several transitions may end during the screen's life; the flag keeps clearUp() from
            // running again after releaseFrame().
            if (!_cleanedUp)
                clearUp();
        });
    _fatController->setTheCurrentView(identity());

    _backButton =
        MCQBaseView::makeBarButton(QStringLiteral("backButton"), tr("Back"), QStringLiteral("back"), this);
    connect(_backButton, &QToolButton::clicked, this, [this] { back_clickHandler(); });
    _homeButton =
        MCQBaseView::makeBarButton(QStringLiteral("homeButton"), tr("Home"), QStringLiteral("menu"), this);
    connect(_homeButton, &QToolButton::clicked, this, [this] { homeBtn_clickHandler(); });
    setNavigationContent({_backButton});
    setActionContent({_homeButton});
    // Refreshed only after both contents are set, so that the bar picks up the two buttons
    // together.
    if (navigator())
        navigator()->refreshActionBar();
}

platform::TextField *AccountFormView::makeInfoText(const QString &name, QWidget *parent)
{
    auto *field = new platform::TextField(parent);
    field->setObjectName(name);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setCursor(Qt::PointingHandCursor);
    // The filter acts on a field only when it is the one stored in _infoText, so the result must
    // be assigned there for taps to reach tapped().
    field->installEventFilter(this);
    return field;
}

QLineEdit *AccountFormView::makeField(const QString &name, const QString &prompt, bool masked,
                                      QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(prompt);
    field->setAccessibleName(prompt);
    if (masked)
        field->setEchoMode(QLineEdit::Password);
    // Names and passwords are typed as they are; no completion or correction.
    field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                               (masked ? Qt::ImhSensitiveData | Qt::ImhHiddenText : Qt::ImhNone));
    return field;
}

void AccountFormView::makeButton(const QString &text)
{
    loginBut = new PLButton(1, 100, true, whole(16 * Constants::SCALE_Average), this);
    loginBut->setObjectName(QStringLiteral("loginBut"));
    loginBut->setCorrectAns(false);
    loginBut->setText(text);
}

void AccountFormView::startResizing()
{
    // The first layout is made directly instead of waiting for a resized signal, so the widgets
    // that handleResize() places must exist by now.
    handleResize();
    _stageResize = connect(platform::Stage::instance(), &platform::Stage::resized, this, [this] {
        if (!_cleanedUp)
            handleResize();
    });
}

void AccountFormView::resizeStep()
{
    const QSize stage = platform::Stage::instance()->size();
    const ScaleFactors f = HomeScreenOrientationValues::stageResized(stage.width(), stage.height(), &_values);
    sx = f.x;
    sy = f.y;
    // Put back to the value fixed in setUpFrame(): sx and sy follow the stage, but the average
    // scale stays the same for the screen's life.
    _values.scaleFactorAverage = sa;
    if (HomeScreenOrientationValues::needsLayout(theOrientation))
        onOrientationChange();
}

void AccountFormView::placeNotepad(double width)
{
    _notepad->setPosition(5 * sx, 8 * sy);
    // The height is what remains between the notepad's top and notePadBottom(), so the position
    // has to be set first. A top at 8 and a bottom at 408 give 400.
    _notepad->dimensions(_values.paddyScale(), _values.notePadBottom() - _notepad->y(), width);
}

void AccountFormView::placeInfoText()
{
    platform::TextFieldFormat format;
    format.font = QStringLiteral("Helvetica");
    format.size = _values.infoTextFontSize();
    _infoText->setFormat(format);
    // Reads the notepad's page edge and position, so placeNotepad() must have run. With sx 1 and a
    // page edge of 300 the text is 276 wide; a very narrow page gives 0, not a negative width.
    _infoText->setFieldWidth(std::max(0.0, _notepad->pageRight() - 24 * sx));
    // Below the binder holes and the dashed rule.
    _infoText->setPosition(_notepad->x() + 12 * sx, _notepad->y() + 40 * _values.paddyScale());
}

QFont AccountFormView::fieldFont() const
{
    QFont font(platform::installedFamily(QStringLiteral("Helvetica")));
    // At least 1, because QFont does not accept a pixel size of 0 or less.
    font.setPixelSize(std::max(1, whole(_values.infoTextFontSize())));
    return font;
}

void AccountFormView::placeButton(int width, double x, double y)
{
    loginBut->butWidth = width;
    loginBut->_textSize = whole(16 * Constants::SCALE_Average);
    loginBut->positionBasedOnOrientation();
    // Set last, so the given x and y hold whatever positionBasedOnOrientation() did before.
    loginBut->setPosition(x, y);
}

void AccountFormView::placeConnected(double centreX, double y)
{
    const double w = _values.connectIconSize(assets::connected::VIEW_WIDTH);
    const double h = _values.connectIconSize(assets::connected::VIEW_HEIGHT);
    // The scale is the wanted size divided by the picture's own view size, separately for each
    // axis.
    _connected->setScaleX(w / assets::connected::VIEW_WIDTH);
    _connected->setScaleY(h / assets::connected::VIEW_HEIGHT);
    // Turns the centre into a left edge: a width of 100 centred on 160 starts at 110.
    _connected->setPosition(centreX - w / 2, y);
}

int AccountFormView::fieldHeight() const
{
    return whole(_values.textFieldHeight());
}

void AccountFormView::showConnectionErrorDialog()
{
    platform::Dialogs::instance()->showAlert(
        HTTPService::CONNECTION_ERROR_DIALOG, HTTPService::CONNECTION_ERROR_TITLE,
        HTTPService::CONNECTION_ERROR_MESSAGE, {HTTPService::CONNECTION_ERROR_BUTTON});
}

void AccountFormView::pushNewHome()
{
    if (navigator())
        navigator()->pushView<PellitonHomeView>(_fatController);
}

void AccountFormView::popScreen()
{
    if (navigator())
        navigator()->popView();
}

void AccountFormView::homeBtn_clickHandler()
{
    pushNewHome();
}

void AccountFormView::releaseFrame()
{
    _cleanedUp = true;
    disconnect(_stageResize);
    // Without a navigator this connection was never made, and disconnecting an empty one does
    // nothing.
    disconnect(_transitionEnd);
    if (_infoText)
        _infoText->removeEventFilter(this);
    if (_firstField)
        _firstField->removeEventFilter(this);
    // Removes only the connections whose receiver is this view, such as the one made in
    // chainFields().
    if (_secondField)
        disconnect(_secondField, nullptr, this, nullptr);
    if (loginBut)
        loginBut->clearUp();
}

void AccountFormView::chainFields(QLineEdit *first, QLineEdit *second)
{
    _firstField = first;
    _secondField = second;
    setTabOrder(first, second);
    first->installEventFilter(this);
    // Return in the second field ends typing by giving up the focus; it does not submit the form.
    // Passing this as the context lets releaseFrame() find and remove the connection.
    connect(second, &QLineEdit::returnPressed, this, [second] { second->clearFocus(); });
}

// Moves on at the key's release, not its press. Returning true consumes the event, false lets the
// field handle it.
bool AccountFormView::takeMoveOnKey(const QEvent *event, const std::function<void()> &moveOn)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // The Tab press is swallowed, or Qt would change the focus at once and the release would go to
    // another widget. Return and Enter presses still reach the field.
    if (event->type() == QEvent::KeyPress)
        return key == Qt::Key_Tab;
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
        return false;
    moveOn();
    return true;
}

bool AccountFormView::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the info text counts as a tap, and it is consumed here.
    if (watched == _infoText && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        tapped();
        return true;
    }
    // The callback relies on _secondField, which chainFields() sets together with _firstField.
    if (watched == _firstField && takeMoveOnKey(event, [this] {
            _firstField->clearFocus();
            _secondField->setFocus(Qt::OtherFocusReason);
        }))
        return true;
    return platform::View::eventFilter(watched, event);
}
