#include "HttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace standin {

namespace {

const char *reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    default:
        return "Status";
    }
}

HttpResponse plain(int status, const QByteArray &text)
{
    HttpResponse r;
    r.status = status;
    r.body = text;
    return r;
}

} // namespace

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent), _handler(std::move(handler)), _server(new QTcpServer(this))
{
    connect(_server, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(quint16 port, const QHostAddress &address)
{
    return _server->listen(address, port);
}

quint16 HttpServer::port() const
{
    return _server->serverPort();
}

void HttpServer::accept()
{
    // One newConnection signal can stand for several waiting connections, so the loop takes them
    // until none is left.
    while (QTcpSocket *socket = _server->nextPendingConnection()) {
        // The socket is still inside its own signal here, so it is deleted later from the event
        // loop, not at once.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    }
}

void HttpServer::readFrom(QTcpSocket *socket)
{
    // Bytes that come after the request was answered are read and thrown away, so a second request
    // on the connection never reaches the handler.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A request may arrive in any number of pieces. The bytes so far are joined and parsed again
    // from the start each time.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    auto finishWith = [this, socket](const HttpResponse &r) {
        socket->setProperty("answered", true);
        socket->setProperty("buffer", QByteArray());
        answer(socket, r);
    };
    // Without this limit a client that never sends the blank line could make the buffer grow
    // without end.
    if (headEnd < 0) {
        if (buffer.size() > MaxHead)
            finishWith(plain(413, "request head too large\n"));
        else
            socket->setProperty("buffer", buffer);
        return;
    }
    // A long head that arrives together with its blank line skips the check above, so its length
    // is tested here too.
    if (headEnd > MaxHead)
        return finishWith(plain(413, "request head too large\n"));

    HttpRequest request;
    // Splitting at the line feed leaves a carriage return on each line; trimmed() removes it.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return finishWith(plain(400, "bad request line\n"));
    request.method = requestLine[0];
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A colon at 0 means an empty name and -1 means no colon; both are refused.
        if (colon <= 0)
            return finishWith(plain(400, "bad header line\n"));
        const QByteArray name = line.left(colon).trimmed().toLower();
        // A repeated header keeps its last value in the map, while headerOrder lists the name each
        // time it was sent.
        request.headers.insert(name, line.mid(colon + 1).trimmed());
        request.headerOrder << name;
    }
    if (request.headers.contains("transfer-encoding"))
        return finishWith(plain(501, "chunked bodies are not accepted\n"));
    bool lengthOk = true;
    // A missing length counts as 0, so a plain GET is complete at the blank line.
    const qlonglong length = request.headers.value("content-length", "0").toLongLong(&lengthOk);
    if (!lengthOk || length < 0)
        return finishWith(plain(400, "bad content length\n"));
    // The declared length is enough to refuse; the body is not waited for.
    if (length > MaxBody)
        return finishWith(plain(413, "request body too large\n"));
    // The 4 skips the blank line's "\r\n\r\n". With headEnd 30 and length 5 the body starts at 34,
    // and the request is complete once 39 bytes are there.
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    request.body = buffer.mid(bodyStart, length);

    const HttpResponse response = _handler(request);
    // Set before any delay starts, so data arriving during the wait cannot call the handler a
    // second time.
    socket->setProperty("answered", true);
    socket->setProperty("buffer", QByteArray());
    if (response.drop) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (response.delayMs > 0) {
        // The client may leave during the wait, which deletes the socket; the QPointer then
        // becomes null and the timer does nothing.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, response] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState)
                answer(guard, response);
        });
        return;
    }
    answer(socket, response);
}

void HttpServer::answer(QTcpSocket *socket, const HttpResponse &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) +
                      "\r\nContent-Type: " + response.contentType;
    if (!response.location.isEmpty())
        head += "\r\nLocation: " + response.location;
    // An endless body has no length: it ends only when the connection does. A flood is chunked.
    if (response.flood > 0)
        head += "\r\nTransfer-Encoding: chunked";
    else if (!response.endless)
        head += "\r\nContent-Length: " + QByteArray::number(response.body.size());
    head += "\r\nConnection: close\r\n\r\n";
    if (response.endless || response.flood > 0) {
        if (response.flood > 0)
            socket->setProperty("floodLeft", response.flood);
        socket->write(head);
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] { pour(socket); });
        pour(socket);
        return;
    }
    if (response.dripMs > 0)
        return drip(socket, head + response.body, 0, response.dripMs);
    socket->write(head + response.body);
    socket->disconnectFromHost();
}

// Keeps a little data queued, so an endless body or a flood flows as fast as the client reads it
// while the server's own memory stays small.
void HttpServer::pour(QTcpSocket *socket)
{
    static const QByteArray chunk(64 * 1024, 'x');
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() >= 4 * chunk.size())
        return;
    const QVariant floodLeft = socket->property("floodLeft");
    if (!floodLeft.isValid()) {
        socket->write(chunk);
        return;
    }
    const qint64 left = floodLeft.toLongLong();
    if (left <= 0)
        return;
    const qint64 size = std::min<qint64>(left, chunk.size());
    socket->write(QByteArray::number(size, 16) + "\r\n");
    socket->write(chunk.constData(), size);
    socket->write(size == left ? "\r\n0\r\n\r\n" : "\r\n");
    socket->setProperty("floodLeft", left - size);
    if (size == left)
        socket->disconnectFromHost();
}

// Sends the byte at `from` and schedules itself for the next one; the head is dripped as well as
// the body. A reply of 200 bytes at 50 ms takes about 10 seconds until the connection closes.
void HttpServer::drip(QTcpSocket *socket, const QByteArray &bytes, qsizetype from, int intervalMs)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (from >= bytes.size()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(bytes.mid(from, 1));
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(intervalMs, this, [this, guard, bytes, from, intervalMs] {
        if (guard)
            drip(guard, bytes, from + 1, intervalMs);
    });
}

} // namespace standin
