/*
 * Connects a push button to a replaceable skin that sizes and paints it. The button owns the skin
 * and holds the chrome colour, state and icon placement; the skin reads these back through its
 * host pointer whenever it measures or paints. Measuring takes the label at its natural width,
 * while painting lays out icon and label in the actual size, where the label may wrap. Without a
 * skin the button falls back to the plain Qt behaviour.
 */
#include "skins/MyButtonSkinBase.h"

#include "platform/display/TextField.h"
#include "platform/text/QtTextMetrics.h"

#include <QPainter>

#include <cmath>

SkinnedButton::SkinnedButton(const QString &label, QWidget *parent) : QPushButton(label, parent)
{
    setAccessibleName(label);
}

SkinnedButton::~SkinnedButton() = default;

void SkinnedButton::setSkin(std::unique_ptr<MyButtonSkinBase> skin)
{
    _skin = std::move(skin);
    // The back pointer must be set before the geometry update below, since the size hint asks the
    // skin to measure this button's text and icon.
    if (_skin)
        _skin->hostComponent = this;
    updateGeometry();
    update();
}

void SkinnedButton::setChromeColor(quint32 rgb)
{
    // Keeps the low 24 bits, so an alpha byte in the argument is dropped and comparison with the
    // default chrome still works.
    _chrome = rgb & 0xFFFFFF;
    update();
}

void SkinnedButton::setSkinState(const QString &state)
{
    _state = state;
    update();
}

QString SkinnedButton::currentState() const
{
    // The order is the priority: disabled hides pressed, and pressed hides a state set by the
    // application, such as "correct".
    if (!isEnabled())
        return QStringLiteral("disabled");
    if (isDown())
        return QStringLiteral("down");
    return _state.isEmpty() ? QStringLiteral("up") : _state;
}

void SkinnedButton::setIconPlacement(IconPlacement p)
{
    _iconPlacement = p;
    // Placement decides whether icon and label add up in width or in height, so the size hint
    // changes along with the picture.
    updateGeometry();
    update();
}

QSize SkinnedButton::sizeHint() const
{
    if (!_skin)
        return QPushButton::sizeHint();
    const QSizeF s = _skin->measure();
    // Rounded up, so a fractional measure never yields a hint too small for the content.
    return QSize(static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height())));
}

QSize SkinnedButton::minimumSizeHint() const
{
    if (!_skin)
        return QPushButton::minimumSizeHint();
    const QSizeF s = _skin->minimumSize();
    return QSize(static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height())));
}

void SkinnedButton::paintEvent(QPaintEvent *event)
{
    if (!_skin) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    _skin->paint(painter, size());
}

platform::TextFormat MyButtonSkinBase::labelFormat() const
{
    platform::TextFormat f;
    f.font = hostComponent ? hostComponent->font().family() : QStringLiteral("Roboto");
    // Qt reports a pixel size of -1 for a font set in points; such a font gets 14.
    f.size = hostComponent && hostComponent->font().pixelSize() > 0 ? hostComponent->font().pixelSize() : 14;
    f.color = Qt::black;
    return f;
}

Qt::Alignment MyButtonSkinBase::labelAlignment() const
{
    return useCenterAlignment ? Qt::AlignHCenter : Qt::AlignLeft;
}

platform::TextBlock MyButtonSkinBase::labelBlock(double width) const
{
    platform::TextBlock block(labelFormat());
    // The full label, read as HTML, is what is measured and shown: it is never shortened.
    const QString label = hostComponent ? hostComponent->text() : QString();
    block.setHtml(platform::alignedContent(label, true, labelAlignment()));
    // Centring needs a width to centre in, so a label that is not left-aligned is given one even
    // when it does not wrap. The width is kept at 1 or more.
    if (labelWraps() || labelAlignment() != Qt::AlignLeft)
        block.setMultiline(std::max(1.0, width));
    return block;
}

QSizeF MyButtonSkinBase::iconSize() const
{
    if (!useIconStyle || !hostComponent || hostComponent->icon().isNull())
        return {0, 0};
    return hostComponent->iconSize();
}

QSizeF MyButtonSkinBase::measure() const
{
    const QString text = hostComponent ? hostComponent->text() : QString();
    const QSizeF icon = iconSize();
    const bool hasIcon = icon.width() > 0 || icon.height() > 0;
    QSizeF label(0, 0);
    double descent = 0;
    // A button with neither text nor icon still measures its empty label; one with just an icon
    // leaves the label at zero.
    if (!text.isEmpty() || !hasIcon) {
        platform::TextBlock natural(labelFormat());
        natural.setHtml(text);
        label = natural.size();
        descent = QFontMetricsF(QFont(platform::installedFamily(labelFormat().font))).descent();
    }
    const double padsW = layoutPaddingLeft + layoutPaddingRight;
    double w = 0, h = 0;
    double bottomPad = layoutPaddingBottom;
    const auto placement =
        hostComponent ? hostComponent->iconPlacement() : SkinnedButton::IconPlacement::Left;
    const bool both = label.width() > 0 && icon.width() > 0;
    if (placement == SkinnedButton::IconPlacement::Left || placement == SkinnedButton::IconPlacement::Right) {
        // The gap counts only between two visible parts. With paddings 5 and 25, a label 60 wide,
        // an icon 16 wide and a gap of 10, the width is 30 + 76 + 10 = 116.
        w = padsW + label.width() + icon.width() + (both ? layoutGap : 0);
        h = std::max(label.height(), icon.height());
    } else {
        w = padsW + std::max(label.width(), icon.width());
        h = label.height() + icon.height();
        if (label.height() > 0 && icon.height() > 0) {
            if (placement == SkinnedButton::IconPlacement::Bottom)
                h += std::max(descent, static_cast<double>(layoutGap));
            else
                h += layoutGap;
            // With icon and label stacked, the bottom padding is at least the font's descent.
            bottomPad = std::max(bottomPad, descent);
        }
    }
    h += layoutPaddingTop + bottomPad;
    const QSizeF d = defaultSize();
    // The default size is a floor for each dimension separately.
    return QSizeF(std::max(w, d.width()), std::max(h, d.height()));
}

QSizeF MyButtonSkinBase::minimumSize() const
{
    const double h = measure().height();
    // The minimum is a square with the measured height as its side, so a layout may squeeze the
    // button narrower than its label.
    return QSizeF(h, h);
}

MyButtonSkinBase::Layout MyButtonSkinBase::layoutContents(double width, double height) const
{
    const double cw = std::max(0.0, width - layoutPaddingLeft - layoutPaddingRight);
    const double ch = std::max(0.0, height - layoutPaddingTop - layoutPaddingBottom);
    QSizeF icon = iconSize();
    // The icon's box is cut to the content area, each dimension on its own.
    icon = QSizeF(std::min(icon.width(), cw), std::min(icon.height(), ch));
    const auto placement =
        hostComponent ? hostComponent->iconPlacement() : SkinnedButton::IconPlacement::Left;
    const bool side =
        placement == SkinnedButton::IconPlacement::Left || placement == SkinnedButton::IconPlacement::Right;
    // An icon beside the label takes its width and the gap from the label's wrapping width; one
    // above or below takes none.
    const double iconSpace = side && icon.width() > 0 ? icon.width() + layoutGap : 0;
    const platform::TextBlock block = labelBlock(std::max(1.0, cw - iconSpace));
    const double labelH = std::min(ch, block.height());
    Layout out;
    auto whole = [](double v) { return std::max(0.0, std::round(v)); };
    // A top or bottom placement without an icon also comes here, so the label is centred alone
    // with no gap reserved.
    if (side || icon.height() == 0) {
        double labelX = layoutPaddingLeft;
        // A content height of 43 and a label of 18 leave 25, so the label starts 12 below the top
        // padding.
        const double labelY = layoutPaddingTop + std::floor((ch - labelH) / 2);
        if (icon.width() > 0 && placement == SkinnedButton::IconPlacement::Left) {
            out.icon = QRectF(whole(labelX), whole(layoutPaddingTop + (ch - icon.height()) / 2), icon.width(),
                              icon.height());
            labelX += icon.width() + layoutGap;
        }
        out.label = QRectF(whole(labelX), whole(labelY), std::max(0.0, cw - iconSpace), labelH);
        // The extra 12 moves the icon into the right padding. At width 100 with paddings 5 and 25,
        // no gap and an icon of 16, the label spans 5 to 59 and the icon 71 to 87.
        if (icon.width() > 0 && placement == SkinnedButton::IconPlacement::Right)
            out.icon =
                QRectF(whole(out.label.right() + layoutGap + 12),
                       whole(layoutPaddingTop + (ch - icon.height()) / 2), icon.width(), icon.height());
    } else {
        // Icon, gap and label are centred as one block; if they exceed the content height, the
        // start moves above the top padding and whole() stops it at 0.
        const double total = labelH + icon.height() + layoutGap;
        const double top = layoutPaddingTop + std::floor((ch - total) / 2);
        const double iconX = whole(layoutPaddingLeft + (cw - icon.width()) / 2);
        if (placement == SkinnedButton::IconPlacement::Top) {
            out.icon = QRectF(iconX, whole(top), icon.width(), icon.height());
            out.label = QRectF(layoutPaddingLeft, whole(top + icon.height() + layoutGap), cw, labelH);
        } else {
            out.label = QRectF(layoutPaddingLeft, whole(top), cw, labelH);
            out.icon = QRectF(iconX, whole(top + labelH + layoutGap), icon.width(), icon.height());
        }
    }
    return out;
}

double MyButtonSkinBase::alpha() const
{
    return hostComponent && !hostComponent->isEnabled() ? 0.5 : 1;
}

void MyButtonSkinBase::paint(QPainter &painter, const QSizeF &size) const
{
    if (alpha() < 1) {
        // The whole skin fades as one picture, so the label does not show the art through it.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        // The layer has device pixels, so it stays sharp on scaled screens, and at least one pixel
        // each way, so a painter can open on it.
        QImage layer((size * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the layer is drawn.
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing);
            paintOpaque(p, size);
        }
        painter.save();
        painter.setOpacity(alpha());
        painter.drawImage(QPointF(0, 0), layer);
        painter.restore();
        return;
    }
    paintOpaque(painter, size);
}

void MyButtonSkinBase::paintOpaque(QPainter &painter, const QSizeF &size) const
{
    painter.save();
    const QString state = hostComponent ? hostComponent->currentState() : QStringLiteral("up");
    drawBackground(painter, size, state);
    const Layout l = layoutContents(size.width(), size.height());
    if (hostComponent && !l.icon.isEmpty())
        hostComponent->icon().paint(&painter, l.icon.toRect());
    // Set after background and icon, so the clip applies to the label alone, which may be taller
    // than its box.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    // Built again at the width the layout used, so the lines break as they did when the height was
    // taken.
    labelBlock(l.label.width()).paint(&painter, l.label.topLeft());
    painter.restore();
}
