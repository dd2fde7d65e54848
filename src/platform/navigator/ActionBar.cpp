/*
 * Lays out a fixed-height bar as one row of three parts and swaps widgets in and out of the outer
 * two. setContent first asks holds whether the requested widgets are already in place; if not,
 * releaseContent takes the old ones out before the new ones go in. _shown lists the navigation
 * widgets first and then the actions, with _navigationCount as the border between them.
 */
#include "platform/navigator/ActionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace platform {

ActionBar::ActionBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("actionBar"));
    setFixedHeight(preferredHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x2B, 0x4C, 0x7E));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    _navigation = new QHBoxLayout;
    _actions = new QHBoxLayout;
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("actionBarTitle"));
    _title->setAlignment(Qt::AlignCenter);
    QFont f = _title->font();
    f.setBold(true);
    f.setPixelSize(18);
    _title->setFont(f);
    row->addLayout(_navigation);
    // The stretch gives the title whatever width the side layouts leave, so it is centred in that
    // space rather than in the whole bar.
    row->addWidget(_title, 1);
    row->addLayout(_actions);
}

void ActionBar::setTitle(const QString &title)
{
    _title->setText(title);
}

QString ActionBar::title() const
{
    return _title->text();
}

void ActionBar::releaseContent()
{
    for (const QPointer<QWidget> &w : std::as_const(_shown)) {
        // The pointer is null if the widget was destroyed while it was listed here.
        if (w) {
            w->hide();
            // A layout ignores a widget it does not hold, so both can be asked without knowing the
            // side.
            _navigation->removeWidget(w);
            _actions->removeWidget(w);
        }
    }
    _shown.clear();
    _navigationCount = 0;
}

bool ActionBar::holds(const QList<QWidget *> &navigation, const QList<QWidget *> &actions) const
{
    if (_navigationCount != navigation.size() || _shown.size() != navigation.size() + actions.size())
        return false;
    for (qsizetype i = 0; i < _shown.size(); ++i) {
        // The size check above keeps both indexes in range. With one navigation widget and two
        // actions, i = 2 reads actions[1].
        QWidget *w = i < _navigationCount ? navigation[i] : actions[i - _navigationCount];
        if (_shown[i] != w || w->parentWidget() != this)
            return false;
    }
    return true;
}

void ActionBar::setContent(const QList<QWidget *> &navigation, const QList<QWidget *> &actions)
{
    // A view refreshes the bar several times as it comes in; the same content stays where it is,
    // and only a piece hidden meanwhile is shown again.
    if (holds(navigation, actions)) {
        for (const QPointer<QWidget> &w : std::as_const(_shown))
            if (w->isHidden())
                w->show();
        return;
    }
    releaseContent();
    _navigationCount = navigation.size();
    for (QWidget *w : navigation) {
        _navigation->addWidget(w);
        w->show();
        _shown << w;
    }
    for (QWidget *w : actions) {
        _actions->addWidget(w);
        w->show();
        _shown << w;
    }
}

} // namespace platform
