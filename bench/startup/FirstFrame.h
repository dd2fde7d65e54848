#pragma once

// What both start-up children share: the report of their first frame and peak memory, one line
// each on standard output ("frame <kB>", then "settled <kB>").

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace startupbench {

// The process's peak resident memory, in kB.
inline long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void say(const char *what)
{
    std::printf("%s %ld\n", what, peakKb());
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
