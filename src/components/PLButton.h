#pragma once

#include "platform/display/Sprite.h"
#include "platform/display/SvgArt.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "skins/VectorArt.h"

#include <QPointer>
#include <QString>

class PellitonFatController;

// The application's own drawn button: stretched button art behind a white label. Answer buttons
// (left-aligned label) are marked right (green, tick) or wrong (red, cross) at their first
// mouse-up or revealing upState() and announce "FIRED" once; menu buttons (centred label) announce
// "CLICKED" at every click; plain buttons (normalBut) are never marked.
class PLButton : public platform::Sprite
{
    Q_OBJECT
public:
    static const QString FIRED;
    static const QString CLICKED;
    // The smallest label size the shrink-to-fit step goes down to.
    static constexpr int MIN_TEXT_SIZE = 4;

    // `scale` has no effect; kept for the callers that pass it.
    PLButton(double scale, int width, bool centreText = false, int textSize = 12, QWidget *parent = nullptr);
    ~PLButton() override;

    int butWidth = 0;
    bool centreText = false;
    int _textSize = 12;
    bool normalBut = false;
    bool alreadyClick = false;
    double averageScale = 1;
    PellitonFatController *_fatcontroller = nullptr;

    bool correctAns() const { return _correctAns; }
    void setCorrectAns(bool correct) { _correctAns = correct; }
    QString id() const { return _id; }
    void setId(const QString &id) { _id = id; }

    // The button art, drawn by the button itself; its height is the button's height.
    platform::PieceGroup *backGround = nullptr;
    platform::ArtPiece *blueUp = nullptr;
    platform::ArtPiece *blueDown = nullptr;

    // Sizes the art to butWidth by (available / count - gap), or 47 x SCALE_Y without an available
    // height, fits the label (shrinking _textSize until it fits) and centres label, formula and mark.
    void positionBasedOnOrientation(int available = 0, int count = 0, int gap = 0);
    void setText(const QString &text = QString());
    void setInvisibletext(const QString &text);
    QString getText() const { return _buttonText; }
    // Shows a drawn formula instead of the label; the button owns it and drops the one before.
    void addMath(QWidget *sprite, double scale);

    void upState();
    void downState();
    void overState();
    void outState();
    void makeMeGreen();
    void makeMeGreenDown();
    // Removes the listeners, the formula, the marks and the art.
    void clearUp();

    // --- events ("FIRED", "CLICKED") ---
    platform::EventDispatcher &events() { return *_events; }
    int addEventListener(const QString &type, const QObject *context, platform::EventDispatcher::Listener l)
    {
        return _events->addEventListener(type, context, std::move(l));
    }
    void removeEventListener(const QString &type, const QObject *context)
    {
        _events->removeEventListener(type, context);
    }
    bool hasEventListener(const QString &type) const { return _events->hasEventListener(type); }

    // --- what the button shows (for screens and tests) ---
    platform::TextPiece *label() const { return _label; }
    platform::SvgArt *mark() const { return _tick ? _tick : _cross; }
    bool hasTick() const { return _tick != nullptr; }
    bool hasCross() const { return _cross != nullptr; }
    bool isPressed() const { return !_butUP; }
    bool reactsToPresses() const { return _listening; }
    double backGroundWidth() const;
    double backGroundHeight() const;

protected:
    void clickState();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool containsWidgetPoint(QPointF p) const;
    template <class Art> platform::ArtPiece *newArtOnTop();
    void showPressedLook(bool pressed);
    void applyLabelFormat();
    void placeMark();
    void updateAccessibleName();

    platform::EventDispatcher *_events = nullptr;
    platform::TextPiece *_label = nullptr;
    QPointer<QWidget> _math;
    platform::SvgArt *_tick = nullptr;
    platform::SvgArt *_cross = nullptr;
    platform::ArtPiece *_greenUp = nullptr;
    platform::ArtPiece *_greenDown = nullptr;
    QString _buttonText;
    QString _id;
    bool _correctAns = false;
    bool _butUP = true;
    // The mouse-up, mouse-down, roll-over and roll-out listeners, and the click listener.
    bool _listening = true;
    bool _clickListening = true;
    bool _pressStartedHere = false;
    bool _pointerInside = false;
};
