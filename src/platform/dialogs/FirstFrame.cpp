#include "platform/dialogs/FirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace platform {

FirstFrameWait::FirstFrameWait(QWidget *window, std::function<void()> then, QObject *owner)
    : QObject(owner), _window(window), _then(std::move(then))
{
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        if (!_window || !_window->isVisible())
            release();
    });
    QTimer::singleShot(longestWaitMs, this, [this] { release(); });
}

FirstFrameWait::~FirstFrameWait()
{
    qApp->removeEventFilter(this);
}

bool FirstFrameWait::eventFilter(QObject *watched, QEvent *event)
{
    // Released on the next turn of the loop, once the frame being drawn is finished.
    if (!_frameSeen && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == _window) {
        _frameSeen = true;
        QTimer::singleShot(0, this, [this] { release(); });
    }
    return false;
}

void FirstFrameWait::release()
{
    if (_released)
        return;
    _released = true;
    qApp->removeEventFilter(this);
    deleteLater();
    // Last: what runs may delete the owner, and this with it.
    const std::function<void()> then = std::move(_then);
    then();
}

} // namespace platform
