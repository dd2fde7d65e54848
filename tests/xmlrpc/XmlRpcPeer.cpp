/*
 * Runs the servers that the call tests talk to. XmlRpcPeer starts a Python script, waits for it to
 * print its port, and later reads the recorded calls from a file in its temporary directory; if
 * starting fails, the port stays 0 and the reason is kept, so callers check started() first.
 * SilentServer lives in the test process and needs a running event loop to take its connections.
 */
#include "XmlRpcPeer.h"

#include "../support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>

namespace testsupport {

XmlRpcPeer::XmlRpcPeer(const QJsonObject &replies)
{
    QStringList args{sourceDir() + QStringLiteral("/tests/peers/xmlrpc-peer.py"), QStringLiteral("--record"),
                     _dir.filePath(QStringLiteral("calls.jsonl"))};
    if (!replies.isEmpty()) {
        QFile file(_dir.filePath(QStringLiteral("replies.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(replies).toJson());
        args << QStringLiteral("--replies") << file.fileName();
    }
    // The script's error output goes to the test's own, leaving standard output for the port line.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process.start(QStringLiteral("python3"), args);
    if (!_process.waitForStarted(5000)) {
        _problem = QStringLiteral("python3 did not start: ") + _process.errorString();
        return;
    }
    QByteArray line;
    // A read may bring part of a line, so pieces are joined until the line break; ten seconds
    // without output, or the script's exit, ends the wait.
    while (!line.endsWith('\n') && _process.waitForReadyRead(10000))
        line += _process.readLine();
    if (!line.startsWith("PORT ")) {
        _problem = QStringLiteral("the peer did not report its port");
        return;
    }
    _port = line.mid(5).trimmed().toInt();
}

XmlRpcPeer::~XmlRpcPeer()
{
    // The process is gone before the temporary directory holding its files is removed.
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        if (!_process.waitForFinished(3000)) {
            _process.kill();
            _process.waitForFinished(3000);
        }
    }
}

QString XmlRpcPeer::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(_port);
}

// Reads the file afresh; a file that cannot be opened gives an empty array.
QJsonArray XmlRpcPeer::calls() const
{
    QJsonArray out;
    QFile file(_dir.filePath(QStringLiteral("calls.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    }
    return out;
}

SilentServer::SilentServer()
{
    // With no port given, the system picks a free one.
    _server.listen(QHostAddress::LocalHost);
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        while (QTcpSocket *socket = _server.nextPendingConnection())
            socket->setParent(&_server);
    });
}

QString SilentServer::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(_server.serverPort());
}

} // namespace testsupport
