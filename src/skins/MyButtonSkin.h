#pragma once

#include "skins/MyButtonSkinBase.h"

#include <QString>

// A piece of border art: none, the toolkit's own up or pressed frame, or a vector picture.
struct BorderArt {
    enum class Kind { None, ToolkitUp, ToolkitDown, Picture };
    Kind kind = Kind::None;
    QString file;
    bool operator==(const BorderArt &) const = default;
};

// Per-density sizes, a rounded gradient background in the chrome colour and per-state border art.
class MyButtonSkin : public MyButtonSkinBase
{
public:
    // The application's density class (160, 240 or 320); desktops are 160.
    static int applicationDPI();
    static void setApplicationDPI(int dpi);

    MyButtonSkin();

    BorderArt upBorderSkin;
    BorderArt downBorderSkin;
    BorderArt correctBorderSkin;
    BorderArt wrongBorderSkin;
    int layoutCornerEllipseSize = 10;
    int density() const { return _density; }

    // The art for a state ("down", "correct", "wrong", anything else: up).
    BorderArt borderFor(const QString &state) const;

protected:
    void drawBackground(QPainter &painter, const QSizeF &size, const QString &state) const override;
    QSizeF defaultSize() const override { return _defaultSize; }
    // Draws the state's border art stretched over the whole skin.
    void drawBorderArt(QPainter &painter, const QSizeF &size, const BorderArt &art, const QColor &tint) const;

    QSizeF _defaultSize;

private:
    int _density = 160;
};
