#pragma once

#include <QPushButton>
#include <QString>

class ButtonBar;

// The first, middle and last buttons of a vertical button bar: rounded at the top, square, and
// rounded at the bottom; the selected one darker.
class VerticalButtonBarInnerClass0 : public QPushButton
{
    Q_OBJECT
public:
    explicit VerticalButtonBarInnerClass0(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual bool roundTop() const { return true; }
    virtual bool roundBottom() const { return false; }
};

class VerticalButtonBarInnerClass1 : public VerticalButtonBarInnerClass0
{
    Q_OBJECT
public:
    using VerticalButtonBarInnerClass0::VerticalButtonBarInnerClass0;

protected:
    bool roundTop() const override { return false; }
};

class VerticalButtonBarInnerClass2 : public VerticalButtonBarInnerClass0
{
    Q_OBJECT
public:
    using VerticalButtonBarInnerClass0::VerticalButtonBarInnerClass0;

protected:
    bool roundTop() const override { return false; }
    bool roundBottom() const override { return true; }
};

// A skin for a ButtonBar that stacks its buttons in one column. States "normal" and "disabled";
// disabled, the whole bar is drawn at alpha 0.5.
class VerticalButtonBar
{
public:
    // Room between stacked buttons, in pixels.
    static constexpr int SPACING = 2;

    ButtonBar *hostComponent = nullptr;

    QPushButton *firstButton(QWidget *parent) const { return new VerticalButtonBarInnerClass0(parent); }
    QPushButton *middleButton(QWidget *parent) const { return new VerticalButtonBarInnerClass1(parent); }
    QPushButton *lastButton(QWidget *parent) const { return new VerticalButtonBarInnerClass2(parent); }
    QString currentState() const;
};
