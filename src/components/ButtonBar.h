#pragma once

#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <memory>

class VerticalButtonBar;

// A row of exclusive buttons, one per entry of its data provider, with one selected. With a
// VerticalButtonBar skin the buttons stack in one column; without one the bar has the standard
// horizontal look.
class ButtonBar : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonBar(QWidget *parent = nullptr);
    ~ButtonBar() override;

    void setDataProvider(const QStringList &labels);
    QStringList dataProvider() const { return _labels; }
    int selectedIndex() const { return _selected; }
    void setSelectedIndex(int index);
    QString selectedItem() const;

    // Takes the skin; nullptr returns the bar to the standard look.
    void setSkin(std::unique_ptr<VerticalButtonBar> skin);
    VerticalButtonBar *skin() const { return _skin.get(); }
    const QList<QPushButton *> &buttons() const { return _buttons; }

signals:
    void changed(int selectedIndex);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutButtons();
    void applyState();

    QStringList _labels;
    QList<QPushButton *> _buttons;
    std::unique_ptr<VerticalButtonBar> _skin;
    int _selected = -1;
};
