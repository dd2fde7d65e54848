/*
 * Keeps a tree of drawable objects that can be painted, measured and printed as text. A container
 * owns its children and a Graphics list of strokes and fills; its own graphics are painted first,
 * then the children in list order, so later ones lie on top. Each object's position and scale
 * apply to its content, and placedBounds() carries the content's box into the parent's coordinates
 * by the same mapping as paint(). Measuring runs up from the leaves through contentBounds(), and
 * hidden objects still count in it.
 */
#include "math/display/mathml/DisplayTree.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace mathml {

namespace {

// A null rectangle, with width and height both 0, counts as nothing wherever it lies. A flat one
// such as 10x0 still counts, so a thin line keeps its extent.
QRectF unite(const QRectF &a, const QRectF &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.united(b);
}

// Six significant digits: a third prints as 0.333333 and 1234567 as 1.23457e+06.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A cosmetic pen ignores the painter's scale. At thickness 2 under a scale of 3, a stroke that
// scales with its element is painted 6 wide, the other kind stays 2.
QPen penFor(const GraphicsItem &item)
{
    QPen pen(item.color);
    pen.setWidthF(item.thickness);
    if (item.scalesWithElement) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    return pen;
}

} // namespace

void Graphics::stroke(const QPainterPath &path, double thickness, const QColor &color, bool scalesWithElement)
{
    GraphicsItem item;
    item.kind = GraphicsItem::Kind::Stroke;
    item.path = path;
    item.color = color;
    item.thickness = thickness;
    item.scalesWithElement = scalesWithElement;
    // Bounds of the outline itself, taken at the stroke's width in this container's coordinates.
    QPainterPathStroker stroker(penFor(item));
    stroker.setWidth(thickness);
    const QRectF outline = stroker.createStroke(path).boundingRect();
    // A line from (0,0) to (10,0) of thickness 2 gets the box 0,-1 10x2 with flat caps, and -1,-1
    // 12x2 with round ones. An outline without extent falls back to the path's own box.
    item.bounds = outline.isNull() ? path.boundingRect() : outline;
    _items.push_back(std::move(item));
}

void Graphics::fill(const QPainterPath &path, const QColor &color)
{
    GraphicsItem item;
    item.kind = GraphicsItem::Kind::Fill;
    item.path = path;
    item.color = color;
    item.bounds = path.boundingRect();
    _items.push_back(std::move(item));
}

QRectF Graphics::bounds() const
{
    QRectF all;
    for (const GraphicsItem &item : _items)
        all = unite(all, item.bounds);
    return all;
}

void Graphics::paint(QPainter *painter) const
{
    for (const GraphicsItem &item : _items) {
        if (item.kind == GraphicsItem::Kind::Fill) {
            painter->fillPath(item.path, item.color);
        } else if (item.thickness > 0) {
            painter->strokePath(item.path, penFor(item));
        }
    }
}

// Content from 2, 10 wide, at x 5 and scale 2 lands at 9 and is 20 wide. Empty content stays null,
// so that it does not stretch the parent's box to this object's position.
QRectF DisplayObject::placedBounds() const
{
    const QRectF own = contentBounds();
    if (own.isNull())
        return own;
    return QRectF(x + own.left() * scaleX, y + own.top() * scaleY, own.width() * scaleX,
                  own.height() * scaleY);
}

// Unlike placedBounds(), keeps the position of an empty object, as a box of no size at (x, y).
QRectF DisplayObject::bounds() const
{
    const QRectF placed = placedBounds();
    return placed.isNull() ? QRectF(x, y, 0, 0) : placed;
}

void DisplayObject::paint(QPainter *painter) const
{
    if (!visible)
        return;
    painter->save();
    // Moving before scaling keeps x and y in the parent's units: at x 5 and scale 2, content at 3
    // lands at 11. The other order would give 16.
    painter->translate(x, y);
    painter->scale(scaleX, scaleY);
    paintContent(painter);
    painter->restore();
}

QString DisplayObject::describe(int indent) const
{
    const QRectF b = bounds();
    QString out = QString(indent * 2, QLatin1Char(' ')) + typeName() + QStringLiteral(" at (") + number(x) +
                  QStringLiteral(", ") + number(y) + QStringLiteral(")");
    if (scaleX != 1 || scaleY != 1)
        out += QStringLiteral(" scale ") + number(scaleX) + QLatin1Char('x') + number(scaleY);
    out += QStringLiteral(" box ") + number(b.left()) + QLatin1Char(',') + number(b.top()) +
           QLatin1Char(' ') + number(b.width()) + QLatin1Char('x') + number(b.height());
    if (!visible)
        out += QStringLiteral(" hidden");
    describeContent(out, indent);
    return out;
}

// Each override has to end the line that describe() began, since the next object's text follows
// directly.
void DisplayObject::describeContent(QString &out, int) const
{
    out += QLatin1Char('\n');
}

void TextFieldObject::paintContent(QPainter *painter) const
{
    field.paint(painter);
}

void TextFieldObject::describeContent(QString &out, int) const
{
    out += QStringLiteral(" \"") + field.text() + QStringLiteral("\"\n");
}

// Adds the child at the end, so adopting one that is already here moves it to the top. The child
// must not be null.
void DisplayContainer::adopt(std::unique_ptr<DisplayObject> child)
{
    // The argument already owns the object, so the pointer handed back by the old parent is
    // released and not left to delete it. This comes before the new parent is set, because
    // removeChild() clears _parent.
    if (child->_parent)
        child->_parent->removeChild(child.get()).release();
    child->_parent = this;
    _children.push_back(std::move(child));
}

// Ownership passes to the caller, and dropping the result deletes the object. Only direct children
// are searched; for others the result is null.
std::unique_ptr<DisplayObject> DisplayContainer::removeChild(DisplayObject *child)
{
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<DisplayObject> taken = std::move(*it);
            _children.erase(it);
            taken->_parent = nullptr;
            return taken;
        }
    }
    return nullptr;
}

bool DisplayContainer::holds(const DisplayObject *child) const
{
    for (const auto &c : _children)
        if (c.get() == child)
            return true;
    return false;
}

QRectF DisplayContainer::contentBounds() const
{
    QRectF all = graphics.bounds();
    for (const auto &child : _children)
        all = unite(all, child->placedBounds());
    return all;
}

void DisplayContainer::paintContent(QPainter *painter) const
{
    graphics.paint(painter);
    for (const auto &child : _children)
        child->paint(painter);
}

// Each graphics item starts with its own line break, so the one after the loop closes either the
// last item's line or, without items, the object's own. Items and children are both indented one
// step deeper.
void DisplayContainer::describeContent(QString &out, int indent) const
{
    for (const GraphicsItem &item : graphics.items()) {
        const QRectF &b = item.bounds;
        out += QLatin1Char('\n') + QString(indent * 2 + 2, QLatin1Char(' ')) +
               (item.kind == GraphicsItem::Kind::Fill ? QStringLiteral("fill")
                                                      : QStringLiteral("stroke ") + number(item.thickness)) +
               QStringLiteral(" box ") + number(b.left()) + QLatin1Char(',') + number(b.top()) +
               QLatin1Char(' ') + number(b.width()) + QLatin1Char('x') + number(b.height());
    }
    out += QLatin1Char('\n');
    for (const auto &child : _children)
        out += child->describe(indent + 1);
}

} // namespace mathml
