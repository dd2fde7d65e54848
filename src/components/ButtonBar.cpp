/*
 * Builds checkable buttons from a list of labels and keeps a single selected index in step with
 * their checked states. New labels or a new skin discard the buttons and make them afresh, then
 * restore selection, geometry and the disabled look; a resize only lays them out again. A click
 * emits `changed`, while setSelectedIndex called from code emits nothing.
 */
#include "components/ButtonBar.h"

#include "skins/VerticalButtonBar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

ButtonBar::ButtonBar(QWidget *parent) : QWidget(parent)
{}

ButtonBar::~ButtonBar() = default;

void ButtonBar::setDataProvider(const QStringList &labels)
{
    _labels = labels;
    // Going from five labels to three drops a selected index of 4, but an index of 2 stays
    // selected even if its label is now different.
    if (_selected >= _labels.size())
        _selected = -1;
    rebuild();
}

void ButtonBar::setSelectedIndex(int index)
{
    // The range is checked against the buttons, not the labels; an index outside it clears the
    // selection.
    if (index < -1 || index >= _buttons.size())
        index = -1;
    _selected = index;
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setChecked(i == index);
}

QString ButtonBar::selectedItem() const
{
    return _selected >= 0 && _selected < _labels.size() ? _labels.at(_selected) : QString();
}

void ButtonBar::setSkin(std::unique_ptr<VerticalButtonBar> skin)
{
    _skin = std::move(skin);
    if (_skin)
        _skin->hostComponent = this;
    rebuild();
}

void ButtonBar::rebuild()
{
    qDeleteAll(_buttons);
    _buttons.clear();
    for (int i = 0; i < _labels.size(); ++i) {
        QPushButton *b = nullptr;
        // A single label gets the first button's look, since that test comes first.
        if (_skin)
            b = i == 0                    ? _skin->firstButton(this)
                : i == _labels.size() - 1 ? _skin->lastButton(this)
                                          : _skin->middleButton(this);
        else
            b = new QPushButton(this);
        b->setCheckable(true);
        b->setText(_labels.at(i));
        b->setAccessibleName(_labels.at(i));
        connect(b, &QPushButton::clicked, this, [this, i] {
            // Qt toggles a checkable button before `clicked`, so pressing the selected one
            // unchecks it; this call checks it again and unchecks the others.
            setSelectedIndex(i);
            emit changed(i);
        });
        b->show();
        _buttons.append(b);
    }
    // Has to follow the loop, because with no buttons in the list the saved index would be reset
    // to -1.
    setSelectedIndex(_selected);
    layoutButtons();
    applyState();
}

void ButtonBar::layoutButtons()
{
    const int n = static_cast<int>(_buttons.size());
    if (n == 0)
        return;
    if (_skin) {
        const int spacing = VerticalButtonBar::SPACING;
        const double h = (height() - spacing * (n - 1)) / static_cast<double>(n);
        for (int i = 0; i < n; ++i) {
            const int top = static_cast<int>(i * (h + spacing));
            const int bottom = static_cast<int>((i + 1) * (h + spacing) - spacing);
            // A bar shorter than its total spacing gives a negative height, which is held at 0.
            _buttons[i]->setGeometry(0, top, width(), std::max(0, bottom - top));
        }
    } else {
        // Widths are differences of truncated edges, so no gaps appear: three buttons in 100
        // pixels start at 0, 33 and 66 and are 33, 33 and 34 wide.
        const double w = width() / static_cast<double>(n);
        for (int i = 0; i < n; ++i)
            _buttons[i]->setGeometry(static_cast<int>(i * w), 0,
                                     static_cast<int>((i + 1) * w) - static_cast<int>(i * w), height());
    }
}

void ButtonBar::applyState()
{
    if (_skin && _skin->currentState() == QLatin1String("disabled")) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        // The widget owns its effect and deletes the former one when another, or nullptr, is set.
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void ButtonBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        applyState();
    QWidget::changeEvent(event);
}

void ButtonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}
