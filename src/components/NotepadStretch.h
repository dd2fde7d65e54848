#pragma once

#include "components/DashedLine.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "skins/VectorArt.h"

#include <QList>
#include <QRectF>
#include <QRegion>

// The spiral-bound notepad page drawn behind most screens: corner art, white fills, a dashed rule
// and a row of binder holes, stretched to any size at any scale by dimensions(). The page is one
// widget: its parts are pieces it draws itself.
class NotepadStretch : public platform::Sprite
{
    Q_OBJECT
public:
    explicit NotepadStretch(QWidget *parent = nullptr);

    // Lays the page out from the origin towards `width` and `bottom` (it ends 10 x SCALE_X inside
    // `width` and 15 x s above `bottom`). `flag` has no effect; `gapInHoles` hides holes 4 to 9 to
    // leave room for a question number. Each call replaces the previous layout.
    void dimensions(double s, double bottom, double width, bool flag = false, bool gapInHoles = false);

    platform::ArtPiece *noteLefttop = nullptr;
    platform::ArtPiece *noteRighttop = nullptr;
    platform::ArtPiece *notepadLeftbottom = nullptr;
    platform::ArtPiece *notepadRightbottom = nullptr;
    platform::ShapePiece *midHoz = nullptr;
    platform::ShapePiece *midVert = nullptr;
    platform::ArtPiece *notepadMidBot = nullptr;
    DashedLine *dashLine = nullptr;

    platform::PieceGroup *holesRow() const { return _holesRow; }
    const QList<platform::ArtPiece *> &holes() const { return _holes; }
    // The page's right edge and bottom in this component's coordinates.
    double pageRight() const;
    double pageBottom() const;
    // The pixels of this widget that the page's white fills cover whole (their antialiased edges
    // left out): whatever lies under them never shows.
    QRegion solidRegion() const;

private:
    void layoutHoles(double s, double width, bool gapInHoles);

    platform::PieceGroup *_holesRow = nullptr;
    QList<platform::ArtPiece *> _holes;
    double _scale = 1;
    // The two white fills, in this component's coordinates.
    QRectF _column;
    QRectF _band;
};
