#include "views/ThinScrollBar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace views {

void useThinScrollBar(QAbstractScrollArea *scroller, int width)
{
    const int w = std::max(2, width);
    const QString sheet =
        QStringLiteral("QScrollBar:vertical { width: %1px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: #9aa7b4; border-radius: %2px; "
                       "min-height: 20px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(w)
            .arg(w / 2);
    QScrollBar *bar = scroller->verticalScrollBar();
    // A style sheet gives the bar a style of its own, which costs more than the rest of a page's
    // scroller; a page that never scrolls never shows its bar. So the bar takes its sheet when it
    // first has a range to scroll, which is before the scroller lays it out and shows it.
    auto style = [bar, sheet] {
        if (bar->maximum() > bar->minimum() && bar->styleSheet().isEmpty())
            bar->setStyleSheet(sheet);
    };
    if (scroller->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        bar->setStyleSheet(sheet);
        return;
    }
    style();
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, style);
}

} // namespace views
