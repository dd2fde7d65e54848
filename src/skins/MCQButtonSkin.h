#pragma once

#include "skins/MyButtonSkin.h"

// The answer-button look for ordinary push buttons: the blue button art (tinted by the chrome
// colour when it is not 0xDDDDDD) behind a white, left-aligned, wrapping label.
class MCQButtonSkin : public MyButtonSkin
{
public:
    MCQButtonSkin();

    // The tint the art is drawn with now (invalid: none).
    QColor artTint() const;

protected:
    MCQButtonSkin(const QString &upArt, const QString &downArt);
    void drawBackground(QPainter &painter, const QSizeF &size, const QString &state) const override;
    platform::TextFormat labelFormat() const override;
    bool labelWraps() const override { return true; }
    Qt::Alignment labelAlignment() const override { return Qt::AlignLeft; }
};

// MCQButtonSkin with a centred label.
class CentreAlignButtonSkin : public MCQButtonSkin
{
protected:
    Qt::Alignment labelAlignment() const override { return Qt::AlignHCenter; }
};

// The results and chart screens' picture buttons: MCQButtonSkin with their own art.
class FacebookPostButtonSkin : public MCQButtonSkin
{
public:
    FacebookPostButtonSkin();
};

class RetryButtonSkin : public MCQButtonSkin
{
public:
    RetryButtonSkin();
};

class TwitterTweetButtonSkin : public MCQButtonSkin
{
public:
    TwitterTweetButtonSkin();
};

class ShareButtonSkin : public MCQButtonSkin
{
public:
    ShareButtonSkin();
};
