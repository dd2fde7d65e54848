#include "views/ThinScrollBar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace views {

void useThinScrollBar(QAbstractScrollArea *scroller, int width)
{
    const int w = std::max(2, width);
    scroller->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: #9aa7b4; border-radius: %2px; "
                       "min-height: 20px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(w)
            .arg(w / 2));
}

} // namespace views
