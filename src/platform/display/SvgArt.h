#pragma once

#include "platform/display/Sprite.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QSvgRenderer;

namespace platform {

// A vector picture from an SVG file with a fixed view size. It reports that size before its own
// scale (or the size explicitly set on it) and shows it multiplied by its scale: a caller that
// scales a picture by s computes its shown size as the reported size times s.
class SvgArt : public Sprite
{
    Q_OBJECT
public:
    SvgArt(const QString &file, double viewWidth, double viewHeight, QWidget *parent = nullptr);
    ~SvgArt() override;

    double viewWidth() const { return _viewWidth; }
    double viewHeight() const { return _viewHeight; }
    // The explicit size when one was set, else the view size; before the scale.
    double reportedWidth() const { return _explicitWidth.value_or(_viewWidth); }
    double reportedHeight() const { return _explicitHeight.value_or(_viewHeight); }
    // Stretches the picture to this size (before the scale).
    void setExplicitWidth(double width);
    void setExplicitHeight(double height);
    void setExplicitSize(double width, double height);

    // Multiplies every colour channel by tint / 0xDDDDDD, as a colour transform that maps that
    // grey to the tint; an invalid colour removes it.
    void setTint(const QColor &tint);
    QColor tint() const { return _tint; }

    bool isValid() const;
    // Paints the picture (with its tint) stretched into `target`.
    void render(QPainter &painter, const QRectF &target) const;

protected:
    QRectF contentBounds() const override;
    void paintContent(QPainter &painter) override;

private:
    std::shared_ptr<QSvgRenderer> _renderer;
    double _viewWidth;
    double _viewHeight;
    std::optional<double> _explicitWidth;
    std::optional<double> _explicitHeight;
    QColor _tint;
};

// The shared renderer of an SVG file (parsed once per run).
std::shared_ptr<QSvgRenderer> svgRenderer(const QString &file);

// Renders an SVG file stretched into `target`, with an optional tint as above.
void paintSvg(QPainter &painter, const QString &file, const QRectF &target, const QColor &tint = {});

} // namespace platform
