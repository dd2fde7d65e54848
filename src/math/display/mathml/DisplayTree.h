#pragma once

#include "platform/text/TextBlock.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace mathml {

class DisplayContainer;

// One drawn primitive of a container: a stroked or a filled path in the container's coordinates.
struct GraphicsItem {
    enum class Kind { Stroke, Fill };

    Kind kind = Kind::Stroke;
    QPainterPath path;
    QColor color;
    // Stroke width; a stroke that does not scale keeps this width on screen whatever the scale of
    // the containers above it, and has flat ends (other strokes have round ends and joins).
    double thickness = 0;
    bool scalesWithElement = true;
    // What it covers: the stroke's outline or the filled area.
    QRectF bounds;
};

// The vector drawing surface of a container, drawn below its children.
class Graphics
{
public:
    void stroke(const QPainterPath &path, double thickness, const QColor &color, bool scalesWithElement);
    void fill(const QPainterPath &path, const QColor &color);
    void clear() { _items.clear(); }

    const std::vector<GraphicsItem> &items() const { return _items; }
    // Union of the items' bounds; a null rectangle when nothing is drawn.
    QRectF bounds() const;
    void paint(QPainter *painter) const;

private:
    std::vector<GraphicsItem> _items;
};

// A node of a laid-out formula. Positions and scales are relative to the parent; measures
// (width, height, bounds) are in the parent's coordinates, so they follow the node's own scale.
class DisplayObject
{
public:
    virtual ~DisplayObject() = default;
    DisplayObject() = default;
    DisplayObject(const DisplayObject &) = delete;
    DisplayObject &operator=(const DisplayObject &) = delete;

    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    // A hidden node is not painted but keeps its place and size.
    bool visible = true;

    void setPosition(double newX, double newY)
    {
        x = newX;
        y = newY;
    }
    void setScale(double scale) { scaleX = scaleY = scale; }

    DisplayContainer *parent() const { return _parent; }

    // What the node draws and holds, in its own coordinates; null when it draws nothing.
    virtual QRectF contentBounds() const = 0;
    // contentBounds() placed by position and scale (at the node's position when it draws nothing).
    QRectF bounds() const;
    double width() const { return bounds().width(); }
    double height() const { return bounds().height(); }

    // Paints the node (and what it holds) through its position and scale.
    void paint(QPainter *painter) const;

    // The class name of the node, for inspection.
    virtual QString typeName() const = 0;
    // An indented outline of the subtree: type, position, scale, bounds and texts.
    QString describe(int indent = 0) const;

protected:
    // As bounds(), but null when the node draws nothing.
    QRectF placedBounds() const;
    virtual void paintContent(QPainter *painter) const = 0;
    virtual void describeContent(QString &out, int indent) const;

private:
    friend class DisplayContainer;
    DisplayContainer *_parent = nullptr;
};

// A laid-out text field.
class TextFieldObject : public DisplayObject
{
public:
    explicit TextFieldObject(const platform::TextFormat &format) : field(format) {}

    platform::TextBlock field;

    QRectF contentBounds() const override { return {QPointF(0, 0), field.size()}; }
    QString typeName() const override { return QStringLiteral("TextField"); }

protected:
    void paintContent(QPainter *painter) const override;
    void describeContent(QString &out, int indent) const override;
};

// A node that draws vector graphics and holds child nodes, which it owns.
class DisplayContainer : public DisplayObject
{
public:
    Graphics graphics;

    template <class T> T *addChild(std::unique_ptr<T> child)
    {
        T *raw = child.get();
        adopt(std::move(child));
        return raw;
    }
    // Takes `child` out of this container and hands it back; nullptr when it is not a child.
    std::unique_ptr<DisplayObject> removeChild(DisplayObject *child);
    bool holds(const DisplayObject *child) const;

    const std::vector<std::unique_ptr<DisplayObject>> &children() const { return _children; }
    int numChildren() const { return int(_children.size()); }
    DisplayObject *childAt(int index) const { return _children.at(std::size_t(index)).get(); }

    QRectF contentBounds() const override;
    QString typeName() const override { return QStringLiteral("Container"); }

protected:
    void paintContent(QPainter *painter) const override;
    void describeContent(QString &out, int indent) const override;

private:
    void adopt(std::unique_ptr<DisplayObject> child);

    std::vector<std::unique_ptr<DisplayObject>> _children;
};

} // namespace mathml
