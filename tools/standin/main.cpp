// pelliton-standin: the loopback stand-in for the content server, the web site and the
// class-dashboard interface, serving the bundled sample content.
#include "StandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

// Turns the command line into a configured server, then hands control to the Qt event loop.
// Faults, the last-update text and the key are applied before listening starts, so the first
// request already meets them. The port file and the line on stdout come after listening, because
// only then is the real port known. A bad fault ends the program with 2, a failure to listen or to
// write the port file with 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelliton-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback stand-in content server with sample content."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the port chosen into this file."),
                                            QStringLiteral("file"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("TARGET=FAULT, e.g. getSectionsByBoard=http500 (delay, http500, drop, badversion, "
                       "garbage, faultreply); repeatable."),
        QStringLiteral("target=fault"));
    const QCommandLineOption lastUpdateOption(
        QStringLiteral("last-update"), QStringLiteral("Last-update text to answer getLastUpdate with."),
        QStringLiteral("text"));
    const QCommandLineOption keyOption(QStringLiteral("zzish-key"),
                                       QStringLiteral("The X-Api-Key the assignments request must carry."),
                                       QStringLiteral("key"));
    parser.addOptions({portOption, portFileOption, faultOption, lastUpdateOption, keyOption});
    // Exits the process itself on --help or an unknown option, so nothing below runs then.
    parser.process(app);

    standin::StandinServer server;
    for (const QString &faultArg : parser.values(faultOption)) {
        const qsizetype eq = faultArg.indexOf(QLatin1Char('='));
        bool ok = false;
        const standin::Fault fault = standin::faultFromName(faultArg.mid(eq + 1), &ok);
        // Without "=", eq is -1 and mid(0) takes the whole text, so "drop" alone yields a valid
        // fault; eq <= 0 still rejects it, as it does "=drop" with its empty target.
        if (eq <= 0 || !ok) {
            QTextStream(stderr) << "bad --fault " << faultArg << "\n";
            return 2;
        }
        server.setFault(faultArg.left(eq), fault);
    }
    if (parser.isSet(lastUpdateOption))
        server.setLastUpdate(parser.value(lastUpdateOption));
    if (parser.isSet(keyOption))
        server.setZzishKey(parser.value(keyOption));

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range test must precede the cast: 70000 would wrap to 4464 in a quint16.
    if (!portOk || port > 65535 || !server.listen(quint16(port))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    if (parser.isSet(portFileOption)) {
        // QSaveFile puts the file in place only on commit, so a process waiting for it never reads
        // a half-written port.
        QSaveFile file(parser.value(portFileOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(server.port())) < 0 ||
            !file.commit()) {
            QTextStream(stderr) << "cannot write the port file\n";
            return 1;
        }
    }
    // Qt::endl flushes, so a parent reading a pipe gets the address before exec() blocks.
    QTextStream(stdout) << "pelliton-standin listening on " << server.rootUrl() << Qt::endl;
    return app.exec();
}
