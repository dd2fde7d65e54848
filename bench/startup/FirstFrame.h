#pragma once

// What both start-up children share: the report of their first frame and peak memory, one line
// each on standard output ("frame <kB>", then "settled <kB>").

#include "PeakMemory.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace startupbench {

inline void say(const char *what)
{
    std::printf("%s %ld\n", what, webprobe::peakKb());
    std::fflush(stdout);
}

// Reports the first paint of a widget that `isHome` accepts, then (for the application) the
// peak memory once the start-up has settled.
class FirstFrame : public QObject
{
public:
    FirstFrame(std::function<bool(QObject *)> isHome, int settleMs)
        : _isHome(std::move(isHome)), _settleMs(settleMs)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!_seen && event->type() == QEvent::Paint && _isHome(watched)) {
            _seen = true;
            say("frame");
            QTimer::singleShot(_settleMs, qApp, [] {
                say("settled");
                QApplication::quit();
            });
        }
        return false;
    }

private:
    std::function<bool(QObject *)> _isHome;
    int _settleMs;
    bool _seen = false;
};

} // namespace startupbench
