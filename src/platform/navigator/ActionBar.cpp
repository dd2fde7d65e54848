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
        if (w) {
            w->hide();
            _navigation->removeWidget(w);
            _actions->removeWidget(w);
        }
    }
    _shown.clear();
}

void ActionBar::setContent(const QList<QWidget *> &navigation, const QList<QWidget *> &actions)
{
    releaseContent();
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
