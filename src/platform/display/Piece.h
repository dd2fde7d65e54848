#pragma once

#include "platform/display/Placed.h"

#include <QRectF>

#include <vector>

class QPainter;

namespace platform {

class Piece;
class Sprite;

// The pieces a Sprite or a group holds, in painting order (the last on top).
class PieceList
{
public:
    PieceList() = default;
    PieceList(const PieceList &) = delete;
    PieceList &operator=(const PieceList &) = delete;
    // Deletes the pieces still held.
    ~PieceList();

    const std::vector<Piece *> &pieces() const { return _pieces; }
    bool isEmpty() const { return _pieces.empty(); }
    // Every piece's bounds in the holder's coordinates, hidden pieces included.
    QRectF bounds() const;
    void paint(QPainter &painter) const;

private:
    friend class Piece;
    std::vector<Piece *> _pieces;
};

// A drawing placed inside a Sprite without being a widget of its own: a real (x, y) in its holder
// (the Sprite or a group of pieces), a per-axis scale and a shown flag, as a Sprite has. Its holder
// Sprite paints it, in the order the pieces were added, under that Sprite's child widgets, and
// counts it in its bounds. Qt's cost for a widget (setting it up, showing it, polishing it, its
// accessibility object, a painter of its own) is paid once per Sprite instead of once per picture,
// which matters for art made of many small parts. Deleting a piece takes it out of its holder; a
// holder deletes the pieces it still holds.
class Piece : public Placed<Piece>
{
public:
    virtual ~Piece();
    Piece(const Piece &) = delete;
    Piece &operator=(const Piece &) = delete;

    // Opacity of the drawing (1 = opaque).
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);

    // Hidden by its own flag, as QWidget::isHidden().
    bool isHidden() const { return _hidden; }
    // Shown, with every holder up to a shown Sprite, as QWidget::isVisible().
    bool isVisible() const;
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Puts this piece on top of the other pieces of its holder.
    void raise();

    // Own drawing and held pieces, in own coordinates before the scale.
    QRectF localBounds() const;

    // The Sprite that paints this piece.
    Sprite *sprite() const { return _sprite; }

protected:
    // A piece on `holder` itself, or inside the piece `holder` (a group).
    explicit Piece(Sprite *holder);
    explicit Piece(Piece *holder);

    // The rectangle of this piece's own drawing (excluding held pieces).
    virtual QRectF contentBounds() const { return {}; }
    // Paints the own drawing in own coordinates; the transform is already applied.
    virtual void paintContent(QPainter &) const {}
    // To be called when contentBounds() or the drawing change.
    void contentChanged();

    // The pieces held by a group; empty for other pieces.
    PieceList &heldPieces() { return _held; }

private:
    friend class PieceList;
    friend class Placed<Piece>;
    void placementChanged() { contentChanged(); }
    void paint(QPainter &painter) const;

    Sprite *_sprite;
    PieceList *_holderList;
    Piece *_group;
    PieceList _held;
    double _alpha = 1;
    bool _hidden = false;
};

// A piece that holds pieces of its own: they move, scale and hide with it.
class PieceGroup : public Piece
{
public:
    explicit PieceGroup(Sprite *holder) : Piece(holder) {}
    explicit PieceGroup(PieceGroup *holder) : Piece(holder) {}

    const std::vector<Piece *> &pieces() { return heldPieces().pieces(); }
};

} // namespace platform
