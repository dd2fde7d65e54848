#include "platform/display/SvgArt.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace platform {

std::shared_ptr<QSvgRenderer> svgRenderer(const QString &file)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto found = cache.constFind(file);
    if (found != cache.constEnd())
        return *found;
    auto renderer = std::make_shared<QSvgRenderer>(file);
    if (!renderer->isValid())
        qWarning("vector art %s could not be read", qPrintable(file));
    cache.insert(file, renderer);
    return renderer;
}

namespace {

void paintRenderer(QPainter &painter, QSvgRenderer &renderer, const QRectF &target, const QColor &tint)
{
    if (!renderer.isValid() || target.width() <= 0 || target.height() <= 0)
        return;
    if (!tint.isValid()) {
        renderer.render(&painter, target);
        return;
    }
    // Tinting works on pixels: render at the device size the painter maps the target to.
    const QRectF device = painter.transform().mapRect(target);
    const QSize size(std::max(1, static_cast<int>(std::ceil(device.width()))),
                     std::max(1, static_cast<int>(std::ceil(device.height()))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    const double mr = tint.redF() / (0xDD / 255.0);
    const double mg = tint.greenF() / (0xDD / 255.0);
    const double mb = tint.blueF() / (0xDD / 255.0);
    for (int row = 0; row < image.height(); ++row) {
        auto *px = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            const QRgb c = px[col];
            const int a = qAlpha(c);
            auto channel = [a](int v, double m) { return std::min(a, static_cast<int>(std::lround(v * m))); };
            px[col] = qRgba(channel(qRed(c), mr), channel(qGreen(c), mg), channel(qBlue(c), mb), a);
        }
    }
    painter.drawImage(target, image);
}

} // namespace

void paintSvg(QPainter &painter, const QString &file, const QRectF &target, const QColor &tint)
{
    auto renderer = svgRenderer(file);
    paintRenderer(painter, *renderer, target, tint);
}

SvgArt::SvgArt(const QString &file, double viewWidth, double viewHeight, QWidget *parent)
    : Sprite(parent), _renderer(svgRenderer(file)), _viewWidth(viewWidth), _viewHeight(viewHeight)
{
    setAccessibleName(file.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
    contentChanged();
}

SvgArt::~SvgArt() = default;

void SvgArt::setExplicitWidth(double width)
{
    _explicitWidth = std::isfinite(width) ? std::optional<double>(std::max(0.0, width)) : std::nullopt;
    contentChanged();
}

void SvgArt::setExplicitHeight(double height)
{
    _explicitHeight = std::isfinite(height) ? std::optional<double>(std::max(0.0, height)) : std::nullopt;
    contentChanged();
}

void SvgArt::setExplicitSize(double width, double height)
{
    _explicitWidth = std::isfinite(width) ? std::optional<double>(std::max(0.0, width)) : std::nullopt;
    setExplicitHeight(height);
}

void SvgArt::setTint(const QColor &tint)
{
    _tint = tint;
    update();
}

bool SvgArt::isValid() const
{
    return _renderer && _renderer->isValid();
}

void SvgArt::render(QPainter &painter, const QRectF &target) const
{
    if (_renderer)
        paintRenderer(painter, *_renderer, target, _tint);
}

QRectF SvgArt::contentBounds() const
{
    return QRectF(0, 0, reportedWidth(), reportedHeight());
}

void SvgArt::paintContent(QPainter &painter)
{
    render(painter, contentBounds());
}

} // namespace platform
