#pragma once

#include "platform/text/TextBlock.h"

#include <QColor>
#include <QPushButton>
#include <QRectF>
#include <QSizeF>

#include <memory>

class MyButtonSkinBase;

// An ordinary push button drawn by one of the application's skins. Its state is "disabled",
// "down" or "up", or the state a screen set ("correct", "wrong") while enabled and not pressed.
class SkinnedButton : public QPushButton
{
    Q_OBJECT
public:
    enum class IconPlacement { Left, Right, Top, Bottom };
    static constexpr quint32 DEFAULT_CHROME = 0xDDDDDD;

    explicit SkinnedButton(const QString &label = QString(), QWidget *parent = nullptr);
    ~SkinnedButton() override;

    void setSkin(std::unique_ptr<MyButtonSkinBase> skin);
    MyButtonSkinBase *skin() const { return _skin.get(); }

    // The "chromeColor" style, 0xRRGGBB.
    quint32 chromeColor() const { return _chrome; }
    void setChromeColor(quint32 rgb);
    void setSkinState(const QString &state);
    QString currentState() const;
    IconPlacement iconPlacement() const { return _iconPlacement; }
    void setIconPlacement(IconPlacement p);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<MyButtonSkinBase> _skin;
    quint32 _chrome = DEFAULT_CHROME;
    QString _state;
    IconPlacement _iconPlacement = IconPlacement::Left;
};

// The base of the application's push-button skins: a label, an optional icon, paddings, a gap
// and the disabled look (alpha 0.5).
class MyButtonSkinBase
{
public:
    virtual ~MyButtonSkinBase() = default;

    SkinnedButton *hostComponent = nullptr;

    struct Layout {
        QRectF label;
        QRectF icon;
    };

    // Preferred size (width, height) and the smallest size, a square of the preferred height.
    QSizeF measure() const;
    QSizeF minimumSize() const;
    Layout layoutContents(double width, double height) const;
    // 1 while the button is enabled, 0.5 while it is not.
    double alpha() const;
    void paint(QPainter &painter, const QSizeF &size) const;

    int borderSize() const { return layoutBorderSize; }
    int gap() const { return layoutGap; }
    int paddingLeft() const { return layoutPaddingLeft; }
    int paddingRight() const { return layoutPaddingRight; }
    int paddingTop() const { return layoutPaddingTop; }
    int paddingBottom() const { return layoutPaddingBottom; }

protected:
    virtual void drawBackground(QPainter &, const QSizeF &, const QString &) const {}
    virtual platform::TextFormat labelFormat() const;
    virtual bool labelWraps() const { return false; }
    virtual Qt::Alignment labelAlignment() const;
    // The skin's default size, below which measure() does not go.
    virtual QSizeF defaultSize() const { return {0, 0}; }

    platform::TextBlock labelBlock(double width) const;
    QSizeF iconSize() const;
    void paintOpaque(QPainter &painter, const QSizeF &size) const;

    int layoutBorderSize = 0;
    int layoutGap = 0;
    int layoutPaddingLeft = 0;
    int layoutPaddingRight = 0;
    int layoutPaddingTop = 0;
    int layoutPaddingBottom = 0;
    bool useIconStyle = true;
    bool useCenterAlignment = true;
};
