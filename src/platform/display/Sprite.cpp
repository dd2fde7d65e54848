/*
 * Turns the real positions and scales of Sprites into whole-pixel widget geometry. Changes reach
 * requestLayout(), which climbs to the topmost Sprite and lays out its tree, at once or, inside a
 * LayoutBatch, when the outermost batch ends. Layout measures bounds from the children up, then
 * places widgets from the root down, each child relying on the scale, origin and fraction its
 * parent has just stored. Painting and point mapping use those same values.
 */
#include "platform/display/Sprite.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <vector>

namespace platform {

namespace {

// Number of open batches; while it is above 0, requestLayout() queues roots instead of laying them
// out.
int batchDepth = 0;

// Roots (as they were when they asked) whose layout waits for the end of the batch.
std::vector<QPointer<Sprite>> &pendingRoots()
{
    // QPointer turns null when a Sprite is deleted while it waits, so flush() can skip it.
    static std::vector<QPointer<Sprite>> roots;
    return roots;
}

// A plain widget between two Sprites ends the climb: the Sprites below it form a tree of their
// own.
Sprite *rootOf(Sprite *sprite)
{
    Sprite *root = sprite;
    while (auto *up = qobject_cast<Sprite *>(root->parentWidget()))
        root = up;
    return root;
}

} // namespace

LayoutBatch::LayoutBatch()
{
    ++batchDepth;
}

LayoutBatch::LayoutBatch(const QWidget *window)
    : _hiddenWindow(window && !window->isVisible() ? window : nullptr)
{
    ++batchDepth;
}

LayoutBatch::~LayoutBatch()
{
    // Only the outermost batch gets past this, so the window given to a nested batch has no
    // effect.
    if (--batchDepth != 0)
        return;
    // Without an application object there is no event loop to wait for, so layout runs at once.
    if (_hiddenWindow && !_hiddenWindow->isVisible() && QCoreApplication::instance()) {
        static bool flushPosted = false;
        if (!flushPosted) {
            flushPosted = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                // Cleared before the flush so that later batches can post again.
                flushPosted = false;
                flush();
            });
        }
        return;
    }
    flush();
}

void LayoutBatch::flush()
{
    // A root that asked may have joined another tree since; that tree is laid out instead, once.
    while (!pendingRoots().empty()) {
        std::vector<QPointer<Sprite>> roots;
        // Swapped out so that requests arriving during layout do not alter the vector being
        // walked.
        roots.swap(pendingRoots());
        // The flag now changes meaning for this round, to "already laid out". If A and B both
        // asked and B has since joined A, both lead to root A, which is laid out once. Flags left
        // set here would make the next loop skip those roots.
        for (const QPointer<Sprite> &asked : roots)
            if (asked)
                asked->_layoutPending = false;
        for (const QPointer<Sprite> &asked : roots) {
            if (!asked)
                continue;
            Sprite *root = rootOf(asked);
            if (root->_layoutPending)
                continue;
            root->_layoutPending = true;
            root->layoutAsRoot();
        }
        for (const QPointer<Sprite> &asked : roots)
            if (asked)
                rootOf(asked)->_layoutPending = false;
    }
}

Sprite::Sprite(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Like any display object, a child is shown as soon as it is added, also to a parent already
    // on screen (where a plain child widget would stay hidden).
    if (parent)
        setVisible(true);
    // A subclass's contentBounds() is not reachable from this constructor, so a subclass with
    // content calls contentChanged() once that content exists, as SvgArt does.
    requestLayout();
}

Sprite::~Sprite() = default;

void Sprite::setAlpha(double alpha)
{
    _alpha = std::clamp(finiteOr(alpha, 1), 0.0, 1.0);
    if (_alpha >= 1) {
        // Qt deletes the installed effect here, so an opaque Sprite does not pay for offscreen
        // rendering.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(_alpha);
}

// Measures recursively through each child's boundsInParent(), without using stored layout results.
// Children that are not Sprites are not counted.
QRectF Sprite::localBounds() const
{
    QRectF r = uniteBounds(contentBounds(), _pieces.bounds());
    for (const Sprite *child : findChildren<Sprite *>(Qt::FindDirectChildrenOnly))
        r = uniteBounds(r, child->boundsInParent());
    return r;
}

QPointF Sprite::localToWidget(QPointF local) const
{
    // Carries out waiting layouts first so that the answer reflects recent changes; despite being
    // const, this call can therefore move widgets.
    LayoutBatch::flush();
    return mapToWidget(local);
}

// With origin -10, scale 2 and fraction 0.5, local x 5 maps to (5 + 10) * 2 + 0.5 = 30.5. Layout
// itself uses this, since localToWidget() would start a flush in the middle of it.
QPointF Sprite::mapToWidget(QPointF local) const
{
    return QPointF((local.x() - _origin.x()) * _worldScale.x() + _fraction.x(),
                   (local.y() - _origin.y()) * _worldScale.y() + _fraction.y());
}

QPointF Sprite::widgetToLocal(QPointF p) const
{
    LayoutBatch::flush();
    // A zero scale has no inverse; dividing by 1 keeps the result finite.
    const double sx = _worldScale.x() == 0 ? 1 : _worldScale.x();
    const double sy = _worldScale.y() == 0 ? 1 : _worldScale.y();
    return QPointF((p.x() - _fraction.x()) / sx + _origin.x(), (p.y() - _fraction.y()) / sy + _origin.y());
}

void Sprite::addChild(QWidget *child)
{
    if (!child)
        return;
    if (child->parentWidget() != this) {
        // Read before setParent(), which hides the widget. Only an explicit hide() survives the
        // move; a widget never shown yet becomes visible.
        const bool hidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
        child->setParent(this);
        child->setVisible(!hidden);
    }
    child->raise();
    requestLayout();
}

void Sprite::paintContent(QPainter &)
{}

void Sprite::contentChanged()
{
    requestLayout();
    // Needed even if layout finds the same geometry, as the drawing may differ within equal
    // bounds.
    update();
}

void Sprite::paintEvent(QPaintEvent *)
{
    // A container with no drawing of its own (its children paint themselves) needs no painter.
    if (!holdsSomething(contentBounds()) && _pieces.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Together these calls apply the formula of mapToWidget(), and the two must stay in step or
    // drawings and child widgets drift apart.
    painter.translate(_fraction);
    painter.scale(_worldScale.x(), _worldScale.y());
    painter.translate(-_origin);
    paintContent(painter);
    _pieces.paint(painter);
}

bool Sprite::event(QEvent *e)
{
    switch (e->type()) {
    // The old parent gets ChildRemoved and can shrink; the moved Sprite gets ParentChange and asks
    // through its new root.
    case QEvent::ChildRemoved:
    case QEvent::ParentChange:
        requestLayout();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void Sprite::requestLayout()
{
    Sprite *root = rootOf(this);
    if (batchDepth == 0) {
        root->layoutAsRoot();
        return;
    }
    // The flag sits on the root, so many changes in one tree queue it once.
    if (!root->_layoutPending) {
        root->_layoutPending = true;
        pendingRoots().emplace_back(root);
    }
}

void Sprite::layoutAsRoot()
{
    _worldScale = QPointF(_scaleX, _scaleY);
    const QRectF b = localBounds();
    _bounds = b;
    _origin = b.topLeft();
    placeWidget(QPointF(_x + b.left() * _scaleX, _y + b.top() * _scaleY),
                QSizeF(b.width() * std::abs(_scaleX), b.height() * std::abs(_scaleY)));
}

// Scales multiply on the way down: 1.5 inside a parent at 2 gives 3. The parent must have been
// placed already.
void Sprite::layoutIn(const Sprite *parent)
{
    _worldScale = QPointF(parent->_worldScale.x() * _scaleX, parent->_worldScale.y() * _scaleY);
    const QRectF b = localBounds();
    _bounds = b;
    _origin = b.topLeft();
    const QPointF inParent(_x + b.left() * _scaleX, _y + b.top() * _scaleY);
    placeWidget(parent->mapToWidget(inParent),
                QSizeF(b.width() * std::abs(_worldScale.x()), b.height() * std::abs(_worldScale.y())));
}

// Rounds outwards so that no edge is cut: left 10.3 with width 20 covers pixels 10 to 31, and the
// fraction 0.3 shifts the drawing back to its exact place.
void Sprite::placeWidget(QPointF exact, QSizeF size)
{
    const double left = std::floor(exact.x());
    const double top = std::floor(exact.y());
    const double right = std::ceil(exact.x() + size.width());
    const double bottom = std::ceil(exact.y() + size.height());
    const QPointF fraction(exact.x() - left, exact.y() - top);
    // Limits the values before the cast, as converting a double beyond int's range is undefined.
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    const QRect geometry(clampInt(left), clampInt(top), clampInt(right - left), clampInt(bottom - top));
    // A move or resize repaints by itself; the widget repaints besides only when what it shows
    // moved inside it.
    const bool drawingMoved =
        fraction != _fraction || _worldScale != _paintedScale || _origin != _paintedOrigin;
    // Stored before the children are laid out, because their layoutIn() maps through this
    // fraction.
    _fraction = fraction;
    _paintedScale = _worldScale;
    _paintedOrigin = _origin;
    setGeometry(geometry);
    for (Sprite *child : findChildren<Sprite *>(Qt::FindDirectChildrenOnly))
        child->layoutIn(this);
    if (drawingMoved)
        update();
}

} // namespace platform
