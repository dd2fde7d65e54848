#pragma once

#include "HttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <utility>

namespace standin {

// What a request can be made to suffer, per gateway method, web-site file or "zzish".
// Endless: a body that never ends. Drip: the answer one byte every delayMs. Redirect: a 307 to
// redirectLocation() (a request whose address carries a query is answered, so a redirect to the
// same address with a query is followed once).
enum class Fault { None, Delay, Http500, Drop, BadVersion, Garbage, FaultReply, Endless, Drip, Redirect };
Fault faultFromName(const QString &name, bool *ok = nullptr);

struct RecordedRequest {
    QString kind; // "gateway", "web", "zzish", "file", "control"
    QByteArray httpMethod;
    QString path; // decoded path, without the query
    QMap<QByteArray, QByteArray> headers;
    QList<QByteArray> headerOrder;
    // gateway calls: one record per message
    QString service;
    QString method; // gateway: the method name; web: the file name ("registerNewUser4.php")
    QVariantList args;
    QString response; // the call's response URI
    // web posts: the form fields in order, decoded
    QList<std::pair<QString, QString>> form;
    QString formValue(const QString &name) const;
};

// The loopback stand-in for the content server's AMF gateway, the web site's three posts and the
// class-dashboard assignments interface, with the bundled sample content. It records every
// request it receives, and fault switches make chosen requests fail.
class StandinServer : public QObject
{
    Q_OBJECT
public:
    static inline const QString GATEWAY_PATH = QStringLiteral("/Pelliton/bin-debug/gateway.php");
    static inline const QString IMAGE_FOLDER = QStringLiteral("images_geography/");
    static constexpr int DefaultDelayMs = 15000;

    explicit StandinServer(QObject *parent = nullptr);

    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return _http.port(); }
    QString rootUrl() const; // "http://127.0.0.1:PORT" (the address listened on)
    QString gatewayUrl() const { return rootUrl() + GATEWAY_PATH; }

    // `target`: a gateway method ("getSectionsByBoard"), a web file ("getWooSubscriptions.php"),
    // "zzish", "papers" (the PDF files), or "*" for every one of them.
    void setFault(const QString &target, Fault fault, int delayMs = DefaultDelayMs);
    void clearFaults();
    void setRedirectLocation(const QString &url) { _redirectLocation = url; }
    QString redirectLocation() const { return _redirectLocation; }
    // Answers `method` with `value` instead of the content (tests of odd replies): a gateway method
    // with the value as its result, a web file ("registerNewUser4.php") with the value's bytes as
    // its page. An invalid QVariant removes the override.
    void setReplyOverride(const QString &method, const QVariant &value);
    void setLastUpdate(const QString &text) { _lastUpdate = text; }
    QString lastUpdate() const { return _lastUpdate; }
    void setZzishKey(const QString &key) { _zzishKey = key; }
    QString zzishKey() const { return _zzishKey; }

    const QList<RecordedRequest> &requests() const { return _requests; }
    QList<RecordedRequest> requestsOfKind(const QString &kind) const;
    void clearRequests() { _requests.clear(); }

    // The bundled content: "boards", "sections" (key -> list of records), "papers", ...
    QVariantList sectionRows(const QString &board) const; // board in capitals; "" for all
    QVariantList questions(const QString &sectionKey) const;
    QVariantList paperRows(const QString &boardWord) const;
    QByteArray paperPdf(const QString &file) const; // empty when no paper has that file

private:
    HttpResponse handle(const HttpRequest &request);
    HttpResponse handleGateway(const HttpRequest &request, const QString &path);
    HttpResponse handleWeb(const HttpRequest &request, const QString &file, const QString &path);
    HttpResponse handleZzish(const HttpRequest &request, const QString &path);
    HttpResponse handleControl(const HttpRequest &request, const QString &path);
    HttpResponse handleFile(const HttpRequest &request, const QString &path);
    // The document viewer: a page that shows the PDF whose address follows "url=".
    static HttpResponse viewerPage(const HttpRequest &request);
    QVariant callResult(const QString &method, const QVariantList &args, bool *known) const;
    std::pair<Fault, int> faultFor(const QString &target) const;
    HttpResponse faulted(Fault fault, int delayMs, HttpResponse normal) const;

    HttpServer _http;
    QJsonObject _site;
    QJsonObject _sections;
    QString _lastUpdate;
    QString _zzishKey;
    QString _redirectLocation;
    bool _followedRedirect = false; // the request being handled came by a redirect (has a query)
    QHostAddress _address = QHostAddress::LocalHost;
    QMap<QString, std::pair<Fault, int>> _faults;
    QMap<QString, QVariant> _overrides;
    QList<RecordedRequest> _requests;
};

} // namespace standin
