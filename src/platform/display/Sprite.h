#pragma once

#include "platform/display/Piece.h"
#include "platform/display/Placed.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace platform {

class Sprite;

// Gathers the layout requests of a stretch of work (building a screen, answering a resize) and lays
// each tree out once when the outermost batch ends, instead of laying the whole tree out again at
// every position, size or child change. Batches nest. Outside any batch a request is carried out
// at once, so a change made outside one is visible in the widget geometry straight away.
class LayoutBatch
{
public:
    LayoutBatch();
    // A batch of work in `window` before it is shown (a screen built at launch). If the window is
    // still hidden when the outermost batch ends, the trees wait: the show lays the screens out for
    // the window's size anyway, and the first batch to end after it, or the next turn of the event
    // loop, lays out the trees still waiting, once.
    explicit LayoutBatch(const QWidget *window);
    ~LayoutBatch();
    LayoutBatch(const LayoutBatch &) = delete;
    LayoutBatch &operator=(const LayoutBatch &) = delete;

    // Lays out every tree with a request still waiting (also inside a batch).
    static void flush();

private:
    const QWidget *_hiddenWindow = nullptr;
};

// A display object: a widget placed at a real (x, y) inside its parent and shown at a per-axis
// scale. Its bounds, in its own unscaled coordinates, hold its own drawing and every child
// Sprite's bounds (hidden children included), so a container reports the size of all it holds.
// The widget geometry is derived from these: a Sprite paints through a transform and its
// children follow its scale, while layout values stay real until this final step. Pieces (see
// Piece) are drawings it holds and paints itself, without widgets of their own.
class Sprite : public QWidget, public Placed<Sprite>
{
    Q_OBJECT
public:
    explicit Sprite(QWidget *parent = nullptr);
    ~Sprite() override;

    using Placed::x;
    using Placed::y;

    // Opacity of the whole object with its children (1 = opaque).
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);

    // Own drawing and children, in own coordinates before the scale.
    QRectF localBounds() const;

    // Maps a point of this Sprite's own coordinates to its widget's pixels, and back.
    QPointF localToWidget(QPointF local) const;
    QPointF widgetToLocal(QPointF widgetPoint) const;

    // Adds `child` on top of the other children (reparenting it if needed).
    void addChild(QWidget *child);

protected:
    // The rectangle of this object's own drawing (excluding children).
    virtual QRectF contentBounds() const { return {}; }
    // Paints the own drawing in own coordinates; the transform is already applied.
    virtual void paintContent(QPainter &painter);
    // To be called when contentBounds() or the drawing change.
    void contentChanged();

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class LayoutBatch;
    friend class Piece;
    friend class Placed<Sprite>;
    void placementChanged() { requestLayout(); }
    void requestLayout();
    void layoutAsRoot();
    void layoutIn(const Sprite *parent);
    // localToWidget() by the last layout, without waiting requests carried out first.
    QPointF mapToWidget(QPointF local) const;
    void placeWidget(QPointF exactTopLeft, QSizeF exactSize);

    double _alpha = 1;
    // Set by layout: the total scale from own coordinates to pixels, the own point shown at the
    // widget's (0, 0) and the sub-pixel offset that rounding the geometry left over.
    QPointF _worldScale{1, 1};
    QPointF _origin;
    QPointF _fraction;
    QRectF _bounds;
    // The transform of the last placing, to tell whether the drawing moved inside the widget.
    QPointF _paintedScale{1, 1};
    QPointF _paintedOrigin;
    // This tree's layout waits for the end of a batch.
    bool _layoutPending = false;
    // Drawn after paintContent(), under the child widgets; declared last, so they go first.
    PieceList _pieces;
};

} // namespace platform
