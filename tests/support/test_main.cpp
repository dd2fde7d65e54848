#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test binary runs in a home of its own, with its own XDG folders, so that nothing a test
// does (or a program it starts) can write into the home of whoever runs it.
void useTemporaryHome(const QTemporaryDir &home)
{
    const QDir dir(home.path());
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const auto &[variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_CACHE_HOME", ".cache"},
          std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_STATE_HOME", ".local/state"}}) {
        const QString path = dir.filePath(QString::fromLatin1(folder));
        dir.mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pelliton-test-home-XXXXXX"));
    if (!home.isValid())
        return 3;
    useTemporaryHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // As the application does: the paper view's web engine needs it before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
