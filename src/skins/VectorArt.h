#pragma once

#include "platform/display/SvgArt.h"

#include <QString>
#include <QStringList>

// The application's vector pictures, one class per picture, each with its fixed view size. A
// picture reports that size before its scale and shows it multiplied by its scale.
namespace assets {

// The resource path of a picture's SVG file (":/assets/<name>.svg"), its resources loaded.
QString artFile(const QString &name);
// Every picture's class name, in the order below (tests draw them all).
QStringList allArtNames();
// A picture made by its class name; nullptr for an unknown name.
platform::SvgArt *makeArt(const QString &name, QWidget *parent = nullptr);

#define PEL_VECTOR_ART(Name, W, H)                                                                           \
    class Name : public platform::SvgArt                                                                     \
    {                                                                                                        \
    public:                                                                                                  \
        static constexpr double VIEW_WIDTH = W;                                                              \
        static constexpr double VIEW_HEIGHT = H;                                                             \
        static QString file() { return artFile(QStringLiteral(#Name)); }                                     \
        explicit Name(QWidget *parent = nullptr) : SvgArt(file(), W, H, parent) {}                           \
    };

PEL_VECTOR_ART(icon_categories, 126, 141)
PEL_VECTOR_ART(OptionsPage, 320.768, 482.15)
PEL_VECTOR_ART(OptionsPageBottomPlane, 353.75, 188.75)
PEL_VECTOR_ART(BlueButtonUp, 600, 84)
PEL_VECTOR_ART(BlueButtonDown, 600, 84)
PEL_VECTOR_ART(GreenButtonUp, 600, 84)
PEL_VECTOR_ART(GreenButtonDown, 600, 84)
PEL_VECTOR_ART(RedButtonUp, 600, 84)
PEL_VECTOR_ART(Tick, 16.25, 16.5)
PEL_VECTOR_ART(Cross, 16.25, 16.5)
PEL_VECTOR_ART(notepadLeft, 59.667, 122)
PEL_VECTOR_ART(notepadRight, 59.2568, 122)
PEL_VECTOR_ART(notepadLeftBottom, 59.6699, 39.7812)
PEL_VECTOR_ART(notepadRightBottom, 59.6699, 39.7812)
PEL_VECTOR_ART(notepadMidBottom, 9.98242, 2.875)
PEL_VECTOR_ART(notepadHole, 14.3335, 26)
PEL_VECTOR_ART(menu, 22.25, 19.5)
PEL_VECTOR_ART(back, 24.9995, 25.001)
PEL_VECTOR_ART(twitter_icon, 16.3896, 22.1035)
PEL_VECTOR_ART(facebook_icon, 10.8848, 22.6768)
PEL_VECTOR_ART(connected, 291.878, 328.84)
PEL_VECTOR_ART(ResultPage, 320.768, 482.15)
PEL_VECTOR_ART(ResultPagePlane, 320.768, 482.15)
PEL_VECTOR_ART(ResultPageReflect, 320.768, 482.15)
PEL_VECTOR_ART(banner, 292.334, 55.667)
PEL_VECTOR_ART(graph_icon, 27, 26.5)
PEL_VECTOR_ART(Facebook_post_icon_up, 369, 367)
PEL_VECTOR_ART(Facebook_post_icon_down, 369, 367)
PEL_VECTOR_ART(RetryUp, 816.032, 326.066)
PEL_VECTOR_ART(RetryDown, 816.032, 326.066)
PEL_VECTOR_ART(twitter_post_icon_up, 363, 365)
PEL_VECTOR_ART(twitter_post_icon_down, 363, 365)
PEL_VECTOR_ART(shareUp, 816.032, 326.066)
PEL_VECTOR_ART(shareDown, 816.032, 326.066)

#undef PEL_VECTOR_ART

// The picture `Art` as a piece drawn by `holder` (a Sprite or a group of pieces) instead of as a
// widget of its own.
template <class Art, class Holder> platform::ArtPiece *newPiece(Holder *holder)
{
    return new platform::ArtPiece(Art::file(), Art::VIEW_WIDTH, Art::VIEW_HEIGHT, holder);
}

} // namespace assets
