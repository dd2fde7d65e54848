#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

namespace testsupport {

// Python's standard XML-RPC server on loopback (tests/peers/xmlrpc-peer.py), started for one test
// and stopped with it. It records every call it decodes; `replies` (method name -> {"result": v}
// or {"fault": [code, text]}) sets what chosen methods answer.
class XmlRpcPeer
{
public:
    explicit XmlRpcPeer(const QJsonObject &replies = {});
    ~XmlRpcPeer();

    bool started() const { return _port > 0; }
    // Why the peer did not start.
    QString problem() const { return _problem; }
    // "http://127.0.0.1:<port>/", the endpoint to which "xmlrpc.php" is added.
    QString endpoint() const;

    // Every call recorded so far, in order: {"method": name, "params": [...]}.
    QJsonArray calls() const;

private:
    QTemporaryDir _dir;
    QProcess _process;
    int _port = 0;
    QString _problem;
};

// A loopback server that accepts connections and never answers.
class SilentServer
{
public:
    SilentServer();
    QString endpoint() const;

private:
    QTcpServer _server;
};

} // namespace testsupport
