#pragma once

#include "platform/display/Piece.h"
#include "platform/display/Sprite.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QSvgRenderer;

namespace platform {

// What a picture from an SVG file draws and the size it reports: its fixed view size, or the size
// explicitly set on it, before any scale. The widget form (SvgArt) and the piece form (ArtPiece)
// both draw through one of these.
class ArtDrawing
{
public:
    ArtDrawing(const QString &file, double viewWidth, double viewHeight);

    double viewWidth() const { return _viewWidth; }
    double viewHeight() const { return _viewHeight; }
    double reportedWidth() const { return _explicitWidth.value_or(_viewWidth); }
    double reportedHeight() const { return _explicitHeight.value_or(_viewHeight); }
    // Not-a-number or infinity goes back to the view size; a negative size is 0.
    void setExplicitWidth(double width);
    void setExplicitHeight(double height);
    // The explicit size, or not-a-number where none is set.
    double explicitWidth() const;
    double explicitHeight() const;
    void setTint(const QColor &tint) { _tint = tint; }
    QColor tint() const { return _tint; }
    bool isValid() const;
    // (0, 0) to the reported size.
    QRectF bounds() const { return QRectF(0, 0, reportedWidth(), reportedHeight()); }
    // Paints the picture (with its tint) stretched into `target`.
    void render(QPainter &painter, const QRectF &target) const;

private:
    std::shared_ptr<QSvgRenderer> _renderer;
    double _viewWidth;
    double _viewHeight;
    std::optional<double> _explicitWidth;
    std::optional<double> _explicitHeight;
    QColor _tint;
};

// The size a picture reports and takes, for both forms: `Self` provides artChanged(), which hears
// of every change.
template <class Self> class ArtForm
{
public:
    double viewWidth() const { return _art.viewWidth(); }
    double viewHeight() const { return _art.viewHeight(); }
    // The explicit size when one was set, else the view size; before the scale.
    double reportedWidth() const { return _art.reportedWidth(); }
    double reportedHeight() const { return _art.reportedHeight(); }
    // Stretches the picture to this size (before the scale).
    void setExplicitWidth(double width) { setExplicitSize(width, _art.explicitHeight()); }
    void setExplicitHeight(double height) { setExplicitSize(_art.explicitWidth(), height); }
    void setExplicitSize(double width, double height)
    {
        _art.setExplicitWidth(width);
        _art.setExplicitHeight(height);
        static_cast<Self *>(this)->artChanged();
    }

protected:
    ArtForm(const QString &file, double viewWidth, double viewHeight) : _art(file, viewWidth, viewHeight) {}
    ArtDrawing _art;
};

// A vector picture from an SVG file with a fixed view size. It reports that size before its own
// scale (or the size explicitly set on it) and shows it multiplied by its scale: a caller that
// scales a picture by s computes its shown size as the reported size times s.
class SvgArt : public Sprite, public ArtForm<SvgArt>
{
    Q_OBJECT
public:
    SvgArt(const QString &file, double viewWidth, double viewHeight, QWidget *parent = nullptr);
    ~SvgArt() override;

    // Multiplies every colour channel by tint / 0xDDDDDD, as a colour transform that maps that
    // grey to the tint; an invalid colour removes it.
    void setTint(const QColor &tint);
    QColor tint() const { return _art.tint(); }

    bool isValid() const { return _art.isValid(); }
    // Paints the picture (with its tint) stretched into `target`.
    void render(QPainter &painter, const QRectF &target) const { _art.render(painter, target); }

protected:
    QRectF contentBounds() const override { return _art.bounds(); }
    void paintContent(QPainter &painter) override;

private:
    friend class ArtForm<SvgArt>;
    void artChanged() { contentChanged(); }
};

// The same picture as a piece of a Sprite: drawn by its holder, not a widget of its own.
class ArtPiece : public Piece, public ArtForm<ArtPiece>
{
public:
    ArtPiece(const QString &file, double viewWidth, double viewHeight, Sprite *holder);
    ArtPiece(const QString &file, double viewWidth, double viewHeight, PieceGroup *holder);

protected:
    QRectF contentBounds() const override { return _art.bounds(); }
    void paintContent(QPainter &painter) const override { _art.render(painter, _art.bounds()); }

private:
    friend class ArtForm<ArtPiece>;
    void artChanged() { contentChanged(); }
};

// The shared renderer of an SVG file (parsed once per run).
std::shared_ptr<QSvgRenderer> svgRenderer(const QString &file);

// Renders an SVG file stretched into `target`, with an optional tint as above.
void paintSvg(QPainter &painter, const QString &file, const QRectF &target, const QColor &tint = {});

} // namespace platform
