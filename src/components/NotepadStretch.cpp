/*
 * Builds the page from corner art of fixed proportions and from pieces stretched between the
 * corners. Apart from the holes, the pieces are made once in the constructor and only resized and
 * moved afterwards. dimensions() places the corners first, spans the bottom edge, the dashed rule
 * and the two fills from them, and then calls layoutHoles(), which centres its row on the right
 * corner just placed. pageRight(), pageBottom() and solidRegion() report the last layout, so they
 * need a dimensions() call before them.
 */
#include "components/NotepadStretch.h"

#include "model/Constants.h"
#include "model/HomeScreenOrientationValues.h"

#include <cmath>

namespace {

// Unscaled sizes of the art pieces, as the layout uses them.
constexpr double LEFT_TOP_W = 59.667;
constexpr double RIGHT_TOP_W = 59.2568;
constexpr double TOP_H = 122;
constexpr double BOTTOM_W = 59.6699;
constexpr double BOTTOM_H = 39.7812;
constexpr double EDGE_H = 2.875;
constexpr double HOLE_W = 14.3335;
// Far more holes than any screen is wide; stops a degenerate pitch from looping for ever.
constexpr int MAX_HOLES = 500;

} // namespace

NotepadStretch::NotepadStretch(QWidget *parent) : Sprite(parent)
{
    platform::LayoutBatch batch;
    noteLefttop = assets::newPiece<assets::notepadLeft>(this);
    noteRighttop = assets::newPiece<assets::notepadRight>(this);
    notepadLeftbottom = assets::newPiece<assets::notepadLeftBottom>(this);
    notepadRightbottom = assets::newPiece<assets::notepadRightBottom>(this);
    midHoz = new platform::ShapePiece(this);
    midVert = new platform::ShapePiece(this);
    notepadMidBot = assets::newPiece<assets::notepadMidBottom>(this);
    dashLine = new DashedLine(this);
    _holesRow = new platform::PieceGroup(this);
    setAccessibleName(tr("Notepad page"));
}

void NotepadStretch::dimensions(double s, double bottom, double width, bool, bool gapInHoles)
{
    platform::LayoutBatch batch;
    const double sx = Constants::SCALE_X;
    _scale = s;
    for (platform::ArtPiece *corner : std::initializer_list<platform::ArtPiece *>{
             noteLefttop, noteRighttop, notepadLeftbottom, notepadRightbottom})
        corner->setScale(s);
    notepadMidBot->setScaleY(s);

    // With s = 1 and SCALE_X = 1, a width of 320 puts the right corners at 320 - 59.2568 - 10 =
    // 250.7432, and a bottom of 480 gives bottomY = 480 - 54.7812 = 425.2188, so the page itself
    // ends at 465.
    const double rightX = width - RIGHT_TOP_W * s - 10 * sx;
    const double bottomY = bottom - (BOTTOM_H + 15) * s;
    noteLefttop->setPosition(0, 0);
    noteRighttop->setPosition(rightX, 0);
    notepadLeftbottom->setPosition(0, bottomY);
    notepadRightbottom->setPosition(rightX, bottomY);

    // Raised by its own height, so that its lower edge meets the lower edge of the bottom corners.
    notepadMidBot->setPosition(0, bottomY + BOTTOM_H * s - EDGE_H * s);
    notepadMidBot->setExplicitWidth(rightX + RIGHT_TOP_W * s);

    dashLine->drawDottedLine(width - 10 * sx, 2 * s, 0x333333, 1, 4 * s, 4 * s);
    dashLine->setPosition(0, 22 * s);

    // Where a fill meets white corner art inside the page it reaches one pixel further, so that two
    // antialiased edges on the same fractional line leave no faint seam; the page's outer edges
    // stay exactly where the layout puts them.
    const double px = s > 0 ? 1 / s : 0;
    auto &column = midVert->graphics();
    column.clear();
    column.beginFill(0xFFFFFF, 1);
    // The column has the page's full height and fills the gap between the left and right corners.
    // With s = 1 and rightX = 250.7432 it runs from 58.667 to 252.1534, a little under the corner
    // art on both sides.
    _column = QRectF(LEFT_TOP_W * s - px, 0, rightX - RIGHT_TOP_W * s + 2 * px, bottomY + BOTTOM_H * s);
    column.drawRect(_column.x(), _column.y(), _column.width(), _column.height());
    column.endFill();
    midVert->redraw();

    auto &band = midHoz->graphics();
    band.clear();
    band.beginFill(0xFFFFFF, 1);
    // The band has the page's full width and fills the height between the top and bottom corners,
    // overlapping each by px.
    _band = QRectF(0, TOP_H * s - px, rightX + RIGHT_TOP_W * s, bottomY - TOP_H * s + 2 * px);
    band.drawRect(_band.x(), _band.y(), _band.width(), _band.height());
    band.endFill();
    midHoz->redraw();

    layoutHoles(s, width, gapInHoles);
}

void NotepadStretch::layoutHoles(double s, double width, bool gapInHoles)
{
    const int pitch = HomeScreenOrientationValues::toWhole(24 * s);
    const int limit = HomeScreenOrientationValues::toWhole(width - 20 * s);
    _holesRow->setY(-5 * s);

    // The holes of the last layout are kept and placed again; only the count changes.
    int n = 0;
    // The body runs before the test, so there is at least one hole even on a very narrow page.
    // With s = 1 and width = 320 the pitch is 24 and the limit 300: 11 x 24 = 264 still fits under
    // 285.67 but 12 x 24 = 288 does not, which leaves 12 holes.
    do {
        ++n;
        if (_holes.size() < n)
            _holes.append(assets::newPiece<assets::notepadHole>(_holesRow));
        auto *hole = _holes[n - 1];
        hole->setScale(s);
        hole->setX((n - 1) * static_cast<double>(pitch));
        hole->setVisible(!(gapInHoles && n >= 4 && n <= 9));
    } while (pitch > 0 && n < MAX_HOLES && n * static_cast<double>(pitch) <= limit - HOLE_W);
    while (_holes.size() > n)
        delete _holes.takeLast();

    // Relies on _holes having been trimmed to exactly n above. Twelve holes at pitch 24 span 11 x
    // 24 + 14.3335 = 278.3335.
    const double rowWidth = (_holes.size() - 1) * static_cast<double>(pitch) + HOLE_W * s;
    const double rightX = notepadRightbottom->x();
    _holesRow->setX((RIGHT_TOP_W * s + rightX) / 2 - rowWidth / 2);
}

double NotepadStretch::pageRight() const
{
    return notepadRightbottom->x() + BOTTOM_W * _scale;
}

double NotepadStretch::pageBottom() const
{
    return notepadRightbottom->y() + BOTTOM_H * _scale;
}

QRegion NotepadStretch::solidRegion() const
{
    QRegion solid;
    for (const QRectF &fill : {_column, _band}) {
        const QPointF topLeft = localToWidget(fill.topLeft());
        const QPointF bottomRight = localToWidget(fill.bottomRight());
        // Rounds inwards to whole pixels; QRect's second corner is inclusive, hence the - 1. A
        // fill from 58.667 to 252.1534 covers pixels 59 to 251. Before the first layout the fills
        // are empty and give an invalid rectangle, which is skipped.
        const QRect whole(QPoint(int(std::ceil(topLeft.x())), int(std::ceil(topLeft.y()))),
                          QPoint(int(std::floor(bottomRight.x())) - 1, int(std::floor(bottomRight.y())) - 1));
        if (whole.isValid())
            solid += whole;
    }
    return solid;
}
