/*
 * Draws buttons whose whole look is a pair of vector pictures, one for up and one for pressed. The
 * constructors replace the toolkit frames set by the base skin, and the picture-button classes
 * differ only in the art names they pass on.
 */
#include "skins/MCQButtonSkin.h"

#include "platform/display/Shape.h"
#include "skins/VectorArt.h"

MCQButtonSkin::MCQButtonSkin()
    : MCQButtonSkin(QStringLiteral("BlueButtonUp"), QStringLiteral("BlueButtonDown"))
{}

MCQButtonSkin::MCQButtonSkin(const QString &upArt, const QString &downArt)
{
    upBorderSkin = {BorderArt::Kind::Picture, assets::artFile(upArt)};
    downBorderSkin = {BorderArt::Kind::Picture, assets::artFile(downArt)};
    // Replaces the per-density size from the base constructor; paddings and gap still come from
    // the density table.
    _defaultSize = {20, 44};
}

QColor MCQButtonSkin::artTint() const
{
    const quint32 chrome = hostComponent ? hostComponent->chromeColor() : SkinnedButton::DEFAULT_CHROME;
    // The default chrome gives an invalid colour, so the art keeps its own colours; a skin without
    // a host does the same.
    return chrome == SkinnedButton::DEFAULT_CHROME ? QColor() : platform::colorOf(chrome);
}

void MCQButtonSkin::drawBackground(QPainter &painter, const QSizeF &size, const QString &state) const
{
    // The art alone is the look: no rounded fill.
    drawBorderArt(painter, size, borderFor(state), artTint());
}

platform::TextFormat MCQButtonSkin::labelFormat() const
{
    platform::TextFormat f = MyButtonSkin::labelFormat();
    f.color = Qt::white;
    return f;
}

FacebookPostButtonSkin::FacebookPostButtonSkin()
    : MCQButtonSkin(QStringLiteral("Facebook_post_icon_up"), QStringLiteral("Facebook_post_icon_down"))
{}

RetryButtonSkin::RetryButtonSkin() : MCQButtonSkin(QStringLiteral("RetryUp"), QStringLiteral("RetryDown"))
{}

TwitterTweetButtonSkin::TwitterTweetButtonSkin()
    : MCQButtonSkin(QStringLiteral("twitter_post_icon_up"), QStringLiteral("twitter_post_icon_down"))
{}

ShareButtonSkin::ShareButtonSkin() : MCQButtonSkin(QStringLiteral("shareUp"), QStringLiteral("shareDown"))
{}
