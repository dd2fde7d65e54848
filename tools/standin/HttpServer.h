#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace standin {

struct HttpRequest {
    QByteArray method;                    // "GET", "POST"
    QByteArray target;                    // as sent: path and query, percent-encoded
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QList<QByteArray> headerOrder;        // the same names, in the order sent
    QByteArray body;
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    int delayMs = 0;      // answer only after this long
    bool drop = false;    // close the connection without answering
    int dripMs = 0;       // send the answer one byte at a time, this long apart
    bool endless = false; // after the head, send body bytes until the client goes away
    qint64 flood = 0;     // after the head, send this many body bytes in chunks, then end
    QByteArray location;  // a "Location" header (redirects)
};

// A small HTTP/1.1 server on loopback: one request per connection (answered with
// "Connection: close"), request heads up to 16 KiB and bodies up to 1 MiB; anything larger or
// malformed is answered 400/413 without reaching the handler.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    static constexpr qsizetype MaxHead = 16 * 1024;
    static constexpr qsizetype MaxBody = 1024 * 1024;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Port 0 picks a free one.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const;

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpResponse &response);
    void drip(QTcpSocket *socket, const QByteArray &bytes, qsizetype from, int intervalMs);
    static void pour(QTcpSocket *socket);

    Handler _handler;
    QTcpServer *_server = nullptr;
};

} // namespace standin
