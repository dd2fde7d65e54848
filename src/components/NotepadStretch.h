#pragma once

#include "components/DashedLine.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "skins/VectorArt.h"

#include <QList>
#include <QRectF>
#include <QRegion>

// The spiral-bound notepad page drawn behind most screens: corner art, white fills, a dashed rule
// and a row of binder holes, stretched to any size at any scale by dimensions().
class NotepadStretch : public platform::Sprite
{
    Q_OBJECT
public:
    explicit NotepadStretch(QWidget *parent = nullptr);

    // Lays the page out from the origin towards `width` and `bottom` (it ends 10 x SCALE_X inside
    // `width` and 15 x s above `bottom`). `flag` has no effect; `gapInHoles` hides holes 4 to 9 to
    // leave room for a question number. Each call replaces the previous layout.
    void dimensions(double s, double bottom, double width, bool flag = false, bool gapInHoles = false);

    assets::notepadLeft *noteLefttop = nullptr;
    assets::notepadRight *noteRighttop = nullptr;
    assets::notepadLeftBottom *notepadLeftbottom = nullptr;
    assets::notepadRightBottom *notepadRightbottom = nullptr;
    platform::Shape *midHoz = nullptr;
    platform::Shape *midVert = nullptr;
    assets::notepadMidBottom *notepadMidBot = nullptr;
    DashedLine *dashLine = nullptr;

    platform::Sprite *holesRow() const { return _holesRow; }
    const QList<assets::notepadHole *> &holes() const { return _holes; }
    // The page's right edge and bottom in this component's coordinates.
    double pageRight() const;
    double pageBottom() const;
    // The pixels of this widget that the page's white fills cover whole (their antialiased edges
    // left out): whatever lies under them never shows.
    QRegion solidRegion() const;

private:
    void layoutHoles(double s, double width, bool gapInHoles);

    platform::Sprite *_holesRow = nullptr;
    QList<assets::notepadHole *> _holes;
    double _scale = 1;
    // The two white fills, in this component's coordinates.
    QRectF _column;
    QRectF _band;
};
