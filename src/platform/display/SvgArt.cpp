#include "platform/display/SvgArt.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <list>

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

// A picture's accessible name: its file's base name, worked out once per file.
QString artName(const QString &file)
{
    static QHash<QString, QString> names;
    auto found = names.constFind(file);
    if (found == names.constEnd())
        found = names.insert(file, file.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
    return *found;
}

// Multiplies every colour channel by tint / 0xDDDDDD (alpha kept, premultiplied values capped).
void applyTint(QImage &image, const QColor &tint)
{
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
}

// Pictures drawn into pixels once and kept for the next paint of the same picture at the same
// size (screens repaint the same art many times, and parsing paths into pixels is the costly part).
// Most recently used first; bounded by their bytes.
class RasterCache
{
public:
    static constexpr qsizetype LIMIT_BYTES = 6 * 1024 * 1024;

    const QImage *find(const QByteArray &key)
    {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->key == key) {
                if (it != _entries.begin())
                    _entries.splice(_entries.begin(), _entries, it);
                return &_entries.front().image;
            }
        return nullptr;
    }

    const QImage &insert(const QByteArray &key, QImage image)
    {
        _bytes += image.sizeInBytes();
        _entries.push_front({key, std::move(image)});
        while (_bytes > LIMIT_BYTES && _entries.size() > 1) {
            _bytes -= _entries.back().image.sizeInBytes();
            _entries.pop_back();
        }
        return _entries.front().image;
    }

private:
    struct Entry {
        QByteArray key;
        QImage image;
    };
    std::list<Entry> _entries;
    qsizetype _bytes = 0;
};

RasterCache &rasterCache()
{
    static RasterCache cache;
    return cache;
}

QByteArray rasterKey(const QSvgRenderer &renderer, QSize size, const QColor &tint)
{
    QByteArray key;
    key.reserve(40);
    const quintptr id = reinterpret_cast<quintptr>(&renderer);
    key.append(reinterpret_cast<const char *>(&id), sizeof id);
    const int values[] = {size.width(), size.height(), tint.isValid() ? int(tint.rgba()) : 0, tint.isValid()};
    key.append(reinterpret_cast<const char *>(values), sizeof values);
    return key;
}

constexpr int COPY_BAND_ROWS = 32;

// Renders the picture as the painter would, into pixels kept for the next paint at the same device
// size and sub-pixel offset, and copies those pixels into place. Rotated or sheared painters draw
// directly.
void paintUntinted(QPainter &painter, QSvgRenderer &renderer, const QRectF &target)
{
    const QTransform transform = painter.transform();
    if (transform.type() > QTransform::TxScale) {
        renderer.render(&painter, target);
        return;
    }
    const QRectF device = transform.mapRect(target);
    const QPointF origin(std::floor(device.left()), std::floor(device.top()));
    const QSize size(std::max(1, int(std::ceil(device.right()) - origin.x())),
                     std::max(1, int(std::ceil(device.bottom()) - origin.y())));
    if (qint64(size.width()) * size.height() > RasterCache::LIMIT_BYTES / 8) {
        renderer.render(&painter, target);
        return;
    }
    const QTransform inImage = transform * QTransform::fromTranslate(-origin.x(), -origin.y());
    QByteArray key = rasterKey(renderer, size, {});
    const double placement[] = {inImage.m11(), inImage.m22(), inImage.dx(),   inImage.dy(),
                                target.x(),    target.y(),    target.width(), target.height()};
    key.append(reinterpret_cast<const char *>(placement), sizeof placement);
    key.append(char(painter.renderHints()));
    const QImage *image = rasterCache().find(key);
    if (!image) {
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            p.setRenderHints(painter.renderHints());
            p.setTransform(inImage);
            renderer.render(&p, target);
        }
        image = &rasterCache().insert(key, std::move(drawn));
    }
    painter.save();
    painter.resetTransform();
    // Qt hands the copy of a picture of more than a few dozen rows to its thread pool, and for
    // pictures of this size waking the pool's threads costs more than the copy itself: they are
    // copied in bands that stay on this thread. The pixels are the same either way.
    for (int top = 0; top < image->height(); top += COPY_BAND_ROWS) {
        const int rows = std::min(COPY_BAND_ROWS, image->height() - top);
        painter.drawImage(QPointF(origin.x(), origin.y() + top), *image,
                          QRectF(0, top, image->width(), rows));
    }
    painter.restore();
}

void paintRenderer(QPainter &painter, QSvgRenderer &renderer, const QRectF &target, const QColor &tint)
{
    if (!renderer.isValid() || target.width() <= 0 || target.height() <= 0)
        return;
    if (!tint.isValid()) {
        paintUntinted(painter, renderer, target);
        return;
    }
    // Tinting works on pixels: render at the device size the painter maps the target to.
    const QRectF device = painter.transform().mapRect(target);
    const QSize size(std::max(1, static_cast<int>(std::ceil(device.width()))),
                     std::max(1, static_cast<int>(std::ceil(device.height()))));
    const QByteArray key = rasterKey(renderer, size, tint);
    const QImage *image = rasterCache().find(key);
    if (!image) {
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        applyTint(drawn, tint);
        image = &rasterCache().insert(key, std::move(drawn));
    }
    painter.drawImage(target, *image);
}

} // namespace

void paintSvg(QPainter &painter, const QString &file, const QRectF &target, const QColor &tint)
{
    auto renderer = svgRenderer(file);
    paintRenderer(painter, *renderer, target, tint);
}

ArtDrawing::ArtDrawing(const QString &file, double viewWidth, double viewHeight)
    : _renderer(svgRenderer(file)), _viewWidth(viewWidth), _viewHeight(viewHeight)
{}

void ArtDrawing::setExplicitWidth(double width)
{
    _explicitWidth = std::isfinite(width) ? std::optional<double>(std::max(0.0, width)) : std::nullopt;
}

void ArtDrawing::setExplicitHeight(double height)
{
    _explicitHeight = std::isfinite(height) ? std::optional<double>(std::max(0.0, height)) : std::nullopt;
}

double ArtDrawing::explicitWidth() const
{
    return _explicitWidth.value_or(qQNaN());
}

double ArtDrawing::explicitHeight() const
{
    return _explicitHeight.value_or(qQNaN());
}

bool ArtDrawing::isValid() const
{
    return _renderer && _renderer->isValid();
}

void ArtDrawing::render(QPainter &painter, const QRectF &target) const
{
    if (_renderer)
        paintRenderer(painter, *_renderer, target, _tint);
}

SvgArt::SvgArt(const QString &file, double viewWidth, double viewHeight, QWidget *parent)
    : Sprite(parent), ArtForm(file, viewWidth, viewHeight)
{
    setAccessibleName(artName(file));
    contentChanged();
}

SvgArt::~SvgArt() = default;

void SvgArt::setTint(const QColor &tint)
{
    _art.setTint(tint);
    update();
}

void SvgArt::paintContent(QPainter &painter)
{
    _art.render(painter, _art.bounds());
}

ArtPiece::ArtPiece(const QString &file, double viewWidth, double viewHeight, Sprite *holder)
    : Piece(holder), ArtForm(file, viewWidth, viewHeight)
{
    contentChanged();
}

ArtPiece::ArtPiece(const QString &file, double viewWidth, double viewHeight, PieceGroup *holder)
    : Piece(holder), ArtForm(file, viewWidth, viewHeight)
{
    contentChanged();
}

} // namespace platform
