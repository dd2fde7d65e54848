/*
 * Turns mouse events into button states: the handlers translate press, drag, roll-over and release
 * into downState(), overState(), outState(), upState() and clickState(), which switch the art and
 * dispatch FIRED or CLICKED. _butUP, _pressStartedHere and _pointerInside carry a press from one
 * event to the next, while alreadyClick, _listening and _clickListening decide what the button
 * still reacts to. Layout is a separate path: positionBasedOnOrientation() sizes the art and
 * centres label, formula and mark, and it has to run after setText() or addMath(), which do not
 * centre anything vertically themselves.
 */
#include "components/PLButton.h"

#include "model/Constants.h"
#include "skins/VectorArt.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

const QString PLButton::FIRED = QStringLiteral("FIRED");
const QString PLButton::CLICKED = QStringLiteral("CLICKED");

PLButton::PLButton(double, int width, bool centre, int textSize, QWidget *parent)
    : Sprite(parent), butWidth(width), centreText(centre), _textSize(textSize)
{
    platform::LayoutBatch batch;
    _events = new platform::EventDispatcher(this);
    backGround = new platform::PieceGroup(this);
    blueDown = assets::newPiece<assets::BlueButtonDown>(backGround);
    blueDown->hide();
    blueUp = assets::newPiece<assets::BlueButtonUp>(backGround);
    _label = new platform::TextPiece(this);
    _label->setWordWrap(true);
    _label->setMultiline(true);
    _label->setX(2 * Constants::SCALE_X);
    applyLabelFormat();
    setFocusPolicy(Qt::NoFocus);
    updateAccessibleName();
}

PLButton::~PLButton() = default;

void PLButton::applyLabelFormat()
{
    platform::TextFieldFormat f;
    f.font = QStringLiteral("Arial");
    f.color = QColor(0xFF, 0xFF, 0xFF);
    f.size = _textSize;
    f.align = centreText ? Qt::AlignHCenter : Qt::AlignLeft;
    _label->setFormat(f);
}

// Gives 0 once clearUp() has deleted the art, as does backGroundHeight().
double PLButton::backGroundWidth() const
{
    return backGround ? backGround->localBounds().width() : 0;
}

double PLButton::backGroundHeight() const
{
    return backGround ? backGround->localBounds().height() : 0;
}

void PLButton::positionBasedOnOrientation(int available, int count, int gap)
{
    if (!backGround)
        return;
    platform::LayoutBatch batch;
    // A count of 0 would divide by zero; one button then takes the whole height.
    const double height =
        available > 0 ? static_cast<double>(available) / std::max(count, 1) - gap : 47 * Constants::SCALE_Y;
    // A gap larger than a button's share would give a negative height: 100 / 10 - 12 = -2 becomes
    // 0. With 200 for 4 buttons and a gap of 5 each gets 45.
    const double bgHeight = std::isfinite(height) ? std::max(0.0, height) : 0.0;
    const double bgWidth = std::max(0, butWidth);
    // Every piece of the background is button art.
    for (platform::Piece *art : backGround->pieces())
        static_cast<platform::ArtPiece *>(art)->setExplicitSize(bgWidth, bgHeight);

    double labelWidth = bgWidth - 16;
    if (!centreText) {
        // A left-aligned label ends short of where the tick or cross will stand (2 px before it),
        // so that the mark never covers its last word, whatever the scale.
        const double markX = bgWidth - assets::Tick::VIEW_WIDTH * averageScale - 2 * scaleY();
        labelWidth = std::min(labelWidth, markX - 2 - _label->x());
    }
    _label->setFieldWidth(std::max(0.0, labelWidth));
    applyLabelFormat();
    _label->setText(_label->text());
    // Shrinks one size at a time and stops at MIN_TEXT_SIZE even if the label is still too tall.
    // The reduced size stays in _textSize, so a later layout with more room starts from it and
    // does not grow the text back.
    while (_label->fieldHeight() > bgHeight && _textSize > MIN_TEXT_SIZE) {
        --_textSize;
        applyLabelFormat();
    }
    _label->setY(bgHeight / 2 - _label->fieldHeight() / 2);

    // A Sprite is centred by its shown height and takes a fractional y; another widget can only be
    // moved to whole pixels, so its y is rounded.
    if (_math) {
        const double mathHeight = qobject_cast<platform::Sprite *>(_math.data())
                                      ? static_cast<platform::Sprite *>(_math.data())->shownHeight()
                                      : _math->height();
        const double y = bgHeight / 2 - mathHeight / 2;
        if (auto *s = qobject_cast<platform::Sprite *>(_math.data()))
            s->setY(y);
        else
            _math->move(_math->x(), static_cast<int>(std::lround(y)));
    }
    placeMark();
}

void PLButton::setText(const QString &text)
{
    _buttonText = text;
    _label->setHtmlText(text);
    updateAccessibleName();
}

// Records the text for getText() but leaves the label as it was.
void PLButton::setInvisibletext(const QString &text)
{
    _buttonText = text;
    updateAccessibleName();
}

void PLButton::addMath(QWidget *sprite, double scale)
{
    // The QPointer is null if the formula was already destroyed elsewhere, so it is not deleted
    // twice. Passing a null sprite just removes the present formula.
    if (_math)
        delete _math.data();
    _math = sprite;
    if (!sprite)
        return;
    addChild(sprite);
    // Presses on the formula must reach the button underneath, which handles the mouse itself.
    sprite->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (auto *s = qobject_cast<platform::Sprite *>(sprite))
        s->setX(2 * scale);
    else
        sprite->move(static_cast<int>(std::lround(2 * scale)), sprite->y());
}

template <class Art> platform::ArtPiece *PLButton::newArtOnTop()
{
    // Measured before the new art, whose view size would otherwise stretch the container.
    const double w = backGroundWidth();
    const double h = backGroundHeight();
    auto *art = assets::newPiece<Art>(backGround);
    art->setExplicitSize(w, h);
    return art;
}

void PLButton::showPressedLook(bool pressed)
{
    // clearUp() sets both pointers to null, and the public state methods can still be called after
    // it.
    if (!blueUp || !blueDown)
        return;
    blueDown->setVisible(pressed);
    blueUp->setVisible(!pressed);
}

void PLButton::upState()
{
    // Only the first call gets past this point, so marks are not added twice and FIRED is not
    // dispatched again.
    if (alreadyClick)
        return;
    alreadyClick = true;
    showPressedLook(false);
    _butUP = true;
    // Centred buttons report through clickState() instead and are never marked.
    if (centreText)
        return;
    if (!normalBut && backGround) {
        if (_correctAns) {
            newArtOnTop<assets::GreenButtonUp>();
            _tick = new assets::Tick(this);
            _tick->setScale(averageScale);
            // Ends the pressed and roll-over looks for a button marked right. The click listener
            // stays on, but clickState() ignores left-aligned labels.
            _listening = false;
        } else {
            newArtOnTop<assets::RedButtonUp>();
            _cross = new assets::Cross(this);
            _cross->setScale(averageScale);
        }
        // One of the two branches above has just created a mark, so mark() is not null here.
        mark()->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark()->raise();
        placeMark();
        updateAccessibleName();
    }
    // Dispatched last, so that listeners find the mark and the accessible name already in place. A
    // normalBut button skips the marking but still announces itself.
    _events->dispatchEvent(FIRED);
}

void PLButton::placeMark()
{
    platform::SvgArt *m = mark();
    if (!m)
        return;
    const double a = averageScale;
    const double s = scaleY();
    m->setScale(a);
    // Sets the mark 2 x scaleY() in from the right edge and centres it vertically. With both
    // scales 1, a background 200 wide and a mark 20 wide, x is 200 - 20 - 2 = 178.
    m->setPosition(backGroundWidth() - m->reportedWidth() * a - 2 * s,
                   backGroundHeight() / 2 - m->reportedHeight() * a / 2);
}

void PLButton::downState()
{
    showPressedLook(true);
    _butUP = false;
}

void PLButton::overState()
{
    // Rolling over changes the look only while a press is under way, as when the pointer is
    // dragged out and back in.
    if (!_butUP)
        showPressedLook(true);
}

void PLButton::outState()
{
    if (!_butUP)
        showPressedLook(false);
}

void PLButton::makeMeGreen()
{
    // The green art is made on the first call and reused. It lives in backGround, so a later
    // layout resizes it with the blue art.
    if (!_greenUp)
        _greenUp = newArtOnTop<assets::GreenButtonUp>();
    if (_greenDown)
        _greenDown->hide();
    _greenUp->show();
    _greenUp->raise();
}

void PLButton::makeMeGreenDown()
{
    if (!_greenDown)
        _greenDown = newArtOnTop<assets::GreenButtonDown>();
    if (_greenUp)
        _greenUp->hide();
    _greenDown->show();
    _greenDown->raise();
}

void PLButton::clickState()
{
    if (!centreText)
        return;
    _events->dispatchEvent(CLICKED);
    // Ends the pressed look after the first click; _clickListening stays on, so later clicks still
    // dispatch CLICKED.
    _listening = false;
}

// Final: nothing here turns the two listening flags on again, and a later
// positionBasedOnOrientation() returns at once. The art pointers are set to null along with
// backGround because the null checks in the other methods depend on them.
void PLButton::clearUp()
{
    _listening = false;
    _clickListening = false;
    delete _math.data();
    delete _tick;
    delete _cross;
    delete backGround;
    _tick = nullptr;
    _cross = nullptr;
    backGround = nullptr;
    blueUp = nullptr;
    blueDown = nullptr;
    _greenUp = nullptr;
    _greenDown = nullptr;
}

bool PLButton::containsWidgetPoint(QPointF p) const
{
    return rect().contains(p.toPoint());
}

void PLButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Recorded even when _listening is off, because a release must still be able to reach
    // clickState().
    _pressStartedHere = true;
    _pointerInside = true;
    if (_listening)
        downState();
    event->accept();
}

void PLButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!_pressStartedHere)
        return;
    const bool inside = containsWidgetPoint(event->position());
    // Many move events arrive during a drag; only a crossing of the button's edge changes the
    // look.
    if (inside == _pointerInside)
        return;
    _pointerInside = inside;
    if (!_listening)
        return;
    if (inside)
        overState();
    else
        outState();
}

void PLButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_pressStartedHere)
        return;
    _pressStartedHere = false;
    if (!containsWidgetPoint(event->position())) {
        // Released elsewhere: no mouse-up and no click here, but the press is over, so a later
        // roll-over must not bring the pressed look back.
        if (_listening)
            outState();
        _butUP = true;
        return;
    }
    // upState() comes first so that the raised look is back before clickState() announces the
    // click and switches _listening off.
    if (_listening)
        upState();
    if (_clickListening)
        clickState();
}

void PLButton::enterEvent(QEnterEvent *)
{
    // During a press mouseMoveEvent() follows the crossings itself, so enter and leave events stay
    // out of it.
    if (_listening && !_pressStartedHere)
        overState();
}

void PLButton::leaveEvent(QEvent *)
{
    if (_listening && !_pressStartedHere)
        outState();
}

void PLButton::updateAccessibleName()
{
    QString name = _label ? _label->text() : QString();
    if (name.isEmpty())
        name = tr("Button");
    // Depends on the mark, so it has to run again after one is added: a label "42" with a tick is
    // announced as "42, right answer".
    if (_tick)
        name += tr(", right answer");
    else if (_cross)
        name += tr(", wrong answer");
    setAccessibleName(name);
}
