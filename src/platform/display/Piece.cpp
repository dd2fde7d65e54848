/*
 * Keeps a sprite's pieces as a tree of lists, drawn and measured recursively. A list owns its
 * pieces and paints them in order, so the last one is on top. A piece joins its holder's list on
 * construction and leaves it on destruction, and changes are passed on to the sprite.
 */
#include "platform/display/Piece.h"

#include "platform/display/Sprite.h"

#include <QPainter>

#include <algorithm>

namespace platform {

PieceList::~PieceList()
{
    // The pieces go with their holder: they must not reach back into it on the way out.
    std::vector<Piece *> pieces;
    pieces.swap(_pieces);
    // With no holder list, a piece's destructor returns before it touches the list or the sprite.
    for (Piece *piece : pieces)
        piece->_holderList = nullptr;
    for (Piece *piece : pieces)
        delete piece;
}

QRectF PieceList::bounds() const
{
    QRectF r;
    // Hidden pieces count here although paint skips them, so setVisible needs a repaint but no new
    // layout.
    for (const Piece *piece : _pieces)
        r = uniteBounds(r, piece->boundsInParent());
    return r;
}

void PieceList::paint(QPainter &painter) const
{
    for (const Piece *piece : _pieces)
        if (!piece->_hidden)
            piece->paint(painter);
}

Piece::Piece(Sprite *holder) : _sprite(holder), _holderList(&holder->_pieces), _group(nullptr)
{
    _holderList->_pieces.push_back(this);
}

Piece::Piece(Piece *holder) : _sprite(holder->_sprite), _holderList(&holder->_held), _group(holder)
{
    _holderList->_pieces.push_back(this);
}

Piece::~Piece()
{
    if (!_holderList)
        return;
    auto &pieces = _holderList->_pieces;
    pieces.erase(std::remove(pieces.begin(), pieces.end(), this), pieces.end());
    contentChanged();
}

void Piece::setAlpha(double alpha)
{
    _alpha = std::clamp(finiteOr(alpha, 1), 0.0, 1.0);
    _sprite->update();
}

bool Piece::isVisible() const
{
    for (const Piece *p = this; p; p = p->_group)
        if (p->_hidden)
            return false;
    return _sprite->isVisible();
}

void Piece::setVisible(bool visible)
{
    if (visible == !_hidden)
        return;
    _hidden = !visible;
    _sprite->update();
}

void Piece::raise()
{
    if (!_holderList)
        return;
    auto &pieces = _holderList->_pieces;
    pieces.erase(std::remove(pieces.begin(), pieces.end(), this), pieces.end());
    pieces.push_back(this);
    _sprite->update();
}

QRectF Piece::localBounds() const
{
    return uniteBounds(contentBounds(), _held.bounds());
}

void Piece::contentChanged()
{
    _sprite->requestLayout();
    _sprite->update();
}

void Piece::paint(QPainter &painter) const
{
    painter.save();
    painter.translate(_x, _y);
    // Scaling comes after the translation, so the position itself is not scaled: with _x 5 and
    // _scaleX 2, local 10 lands at 25.
    painter.scale(_scaleX, _scaleY);
    // Opacity multiplies down the tree: a piece at 0.5 in a group at 0.5 draws at 0.25.
    if (_alpha < 1)
        painter.setOpacity(painter.opacity() * _alpha);
    paintContent(painter);
    _held.paint(painter);
    painter.restore();
}

} // namespace platform
