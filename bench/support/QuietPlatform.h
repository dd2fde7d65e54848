#pragma once

// What every benchmark program does before its application object is made, header-only so that
// the bare Qt app can use it while linking Qt alone: a private runtime folder when the
// environment has none, and silence for the headless platform's notes on window calls that it
// cannot honour, which would otherwise fill the output of every run.

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace benchpeer {

// Gives the process (and the children it starts) a temporary runtime folder of its own, mode
// 0700, removed at exit, unless XDG_RUNTIME_DIR is already set.
inline void usePrivateRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    static QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/bench-runtime-XXXXXX"));
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

// Drops the offscreen platform's "This plugin does not support ..." notes for raise() and
// propagateSizeHints(); every other message goes where it went before.
inline void quietPlatformMessages()
{
    static QtMessageHandler previous = nullptr;
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text == QLatin1String("This plugin does not support raise()") ||
                text == QLatin1String("This plugin does not support propagateSizeHints()"))
                return;
            previous(type, context, text);
        });
}

// Chooses the headless platform (unless one is set), test paths, a private runtime folder and quiet
// platform notes; call before the application object is made.
inline void prepareHeadless()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    usePrivateRuntimeDir();
    quietPlatformMessages();
}

} // namespace benchpeer
