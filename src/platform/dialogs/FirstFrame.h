#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// Runs `then` once `window` has drawn its first frame, on the next turn of the event loop, so that
// the frame waits for nothing it does not show. A window still hidden when the event loop runs,
// or one that draws nothing for a while, has it run all the same. The waiter is a child of
// `owner`: deleting either before then runs nothing. It deletes itself once it has run.
class FirstFrameWait : public QObject
{
public:
    FirstFrameWait(QWidget *window, std::function<void()> then, QObject *owner);
    ~FirstFrameWait() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int longestWaitMs = 500;

    void release();

    QPointer<QWidget> _window;
    std::function<void()> _then;
    bool _frameSeen = false;
    bool _released = false;
};

} // namespace platform
