#include "StandinServer.h"

#include "Pdf.h"
#include "platform/amf/Amf.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace standin {

namespace {

// A resource that cannot be opened ends the program through qFatal. Content that does not parse,
// or is not an object, gives an empty object instead.
QJsonObject readJson(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stand-in content missing: %s", qPrintable(resource));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString decodeFormPart(const QByteArray &part)
{
    QByteArray p = part;
    // Plus signs become spaces before percent-decoding; the other way round an encoded plus would
    // be lost. "a%2Bb+c" gives "a+b c".
    p.replace('+', ' ');
    return QUrl::fromPercentEncoding(p);
}

QList<std::pair<QString, QString>> parseForm(const QByteArray &body)
{
    // A list, not a map, so that repeated names and the order of the fields are kept.
    QList<std::pair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" is the field "a" with the value "b=c". A part
        // without "=" is a name with an empty value.
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            fields.append({decodeFormPart(pair), QString()});
        else
            fields.append({decodeFormPart(pair.left(eq)), decodeFormPart(pair.mid(eq + 1))});
    }
    return fields;
}

// The first field of that name; an empty text when there is none.
QString formField(const QList<std::pair<QString, QString>> &form, const QString &name)
{
    for (const auto &[n, v] : form)
        if (n == name)
            return v;
    return QString();
}

HttpResponse text(int status, const QByteArray &body, const QByteArray &type = "text/plain; charset=utf-8")
{
    HttpResponse r;
    r.status = status;
    r.contentType = type;
    r.body = body;
    return r;
}

// A value that is neither an array nor an object, such as one missing from site.json, is sent as
// "{}".
HttpResponse json(int status, const QJsonValue &value)
{
    const QByteArray body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return text(status, body, "application/json");
}

QString argText(const QVariantList &args, int i)
{
    // value(i) gives an invalid QVariant when the argument is absent, so a missing argument reads
    // as empty text and needs no check by the caller.
    return args.value(i).toString();
}

QJsonValue jsonOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return QJsonValue::fromVariant(v);
}

} // namespace

// An unknown name and "none" both return Fault::None; only `ok`, which may be null, tells them
// apart.
Fault faultFromName(const QString &name, bool *ok)
{
    static const QMap<QString, Fault> names = {
        {QStringLiteral("none"), Fault::None},
        {QStringLiteral("delay"), Fault::Delay},
        {QStringLiteral("http500"), Fault::Http500},
        {QStringLiteral("drop"), Fault::Drop},
        {QStringLiteral("badversion"), Fault::BadVersion},
        {QStringLiteral("garbage"), Fault::Garbage},
        {QStringLiteral("faultreply"), Fault::FaultReply},
        {QStringLiteral("endless"), Fault::Endless},
        {QStringLiteral("drip"), Fault::Drip},
        {QStringLiteral("redirect"), Fault::Redirect},
    };
    if (ok)
        *ok = names.contains(name);
    return names.value(name, Fault::None);
}

QString RecordedRequest::formValue(const QString &name) const
{
    return formField(form, name);
}

StandinServer::StandinServer(QObject *parent)
    : QObject(parent), _http([this](const HttpRequest &r) { return handle(r); })
{
    _site = readJson(QStringLiteral(":/standin/site.json"));
    const QJsonObject physical = readJson(QStringLiteral(":/standin/questions-physical.json"));
    const QJsonObject human = readJson(QStringLiteral(":/standin/questions-human.json"));
    // Both question files are merged into one table. The human ones go in second, so they replace
    // a physical section of the same name.
    for (auto it = physical.begin(); it != physical.end(); ++it)
        _sections.insert(it.key(), it.value());
    for (auto it = human.begin(); it != human.end(); ++it)
        _sections.insert(it.key(), it.value());
    // A working copy: a control request can change it, and a reset takes the value from _site
    // again.
    _lastUpdate = _site.value(QStringLiteral("lastUpdate")).toString();
    _zzishKey = _site.value(QStringLiteral("zzishKey")).toString();
}

bool StandinServer::listen(quint16 port, const QHostAddress &address)
{
    _address = address;
    return _http.listen(port, address);
}

// Uses the address given to listen, so it is meaningful only after that call. paperRows builds its
// links from it.
QString StandinServer::rootUrl() const
{
    return QStringLiteral("http://%1:%2").arg(_address.toString()).arg(port());
}

void StandinServer::setFault(const QString &target, Fault fault, int delayMs)
{
    // Fault::None removes the entry, so the target falls back to the "*" fault if there is one.
    // Setting "none" for a single target does not shield it from "*".
    if (fault == Fault::None)
        _faults.remove(target);
    else
        _faults.insert(target, {fault, delayMs});
}

void StandinServer::clearFaults()
{
    _faults.clear();
}

void StandinServer::setReplyOverride(const QString &method, const QVariant &value)
{
    // An invalid QVariant takes the override away, so it cannot itself serve as an overriding
    // reply.
    if (value.isValid())
        _overrides.insert(method, value);
    else
        _overrides.remove(method);
}

// An entry for the exact target wins over "*". Callers pass the method name for gateway calls, the
// file name for web pages, and the fixed words "zzish" and "papers".
std::pair<Fault, int> StandinServer::faultFor(const QString &target) const
{
    if (_faults.contains(target))
        return _faults.value(target);
    return _faults.value(QStringLiteral("*"), {Fault::None, 0});
}

QList<RecordedRequest> StandinServer::requestsOfKind(const QString &kind) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : _requests)
        if (r.kind == kind)
            out << r;
    return out;
}

QVariantList StandinServer::sectionRows(const QString &board) const
{
    const QJsonObject boards = _site.value(QStringLiteral("boards")).toObject();
    QStringList keys;
    if (board.isEmpty()) {
        for (const QString &b : boards.keys())
            for (const QJsonValue &k : boards.value(b).toArray())
                if (!keys.contains(k.toString()))
                    keys << k.toString();
    } else {
        for (const QJsonValue &k : boards.value(board).toArray())
            keys << k.toString();
    }
    QVariantList rows;
    for (const QString &key : keys)
        rows << QVariantMap{{QStringLiteral("SECTION"), key},
                            {QStringLiteral("BOARD"), board.isEmpty() ? QStringLiteral("ALL") : board}};
    return rows;
}

// Turns each question, stored as an array of texts, into a map with named fields. A section name
// that is not found gives an empty list, not an error.
QVariantList StandinServer::questions(const QString &sectionKey) const
{
    QString name = sectionKey;
    // The "free_" form of a section has the same questions as the plain one, so "free_x" is looked
    // up as "x".
    if (name.startsWith(QLatin1String("free_")))
        name = name.mid(5);
    const QJsonArray list = _sections.value(name).toArray();
    // Numbers questions by the section's place among all keys: the second section has base 200 and
    // its questions are 201, 202 and so on. They stay distinct while no section has more than 100
    // questions. Adding a section can shift the numbers of others.
    const int base = (_sections.keys().indexOf(name) + 1) * 100;
    static const QStringList fields = {QStringLiteral("QUESTION"),    QStringLiteral("ANSWER"),
                                       QStringLiteral("WRONG_ANS_1"), QStringLiteral("WRONG_ANS_2"),
                                       QStringLiteral("WRONG_ANS_3"), QStringLiteral("EXPLANATION"),
                                       QStringLiteral("IMAGE")};
    QVariantList records;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonArray q = list[i].toArray();
        QVariantMap record;
        // The order of `fields` is the order of the texts in the JSON array. A question with fewer
        // texts gets empty strings for the rest.
        for (qsizetype f = 0; f < fields.size(); ++f)
            record.insert(fields[f], q[f].toString());
        record.insert(QStringLiteral("INDEX"), QString::number(base + i + 1));
        records << record;
    }
    return records;
}

// Each row is a map with one entry, whose key is the board word itself and whose value is five
// texts joined by "_*_": the board in capitals, the first three texts of the paper, and a link.
// The link leads back to this server, where paperPdf finds the paper by the fourth text.
QVariantList StandinServer::paperRows(const QString &boardWord) const
{
    const QJsonArray papers = _site.value(QStringLiteral("papers")).toObject().value(boardWord).toArray();
    const QString sep = QStringLiteral("_*_");
    QVariantList rows;
    for (const QJsonValue &p : papers) {
        const QJsonArray a = p.toArray();
        const QString url = rootUrl() + QStringLiteral("/papers/") + a[3].toString();
        rows << QVariantMap{
            {boardWord,
             QStringList{boardWord.toUpper(), a[0].toString(), a[1].toString(), a[2].toString(), url}.join(
                 sep)}};
    }
    return rows;
}

// Searches the papers of all boards for the file name and generates the PDF on the spot; the first
// match wins. An empty result means there is no such paper, which handleFile turns into a 404.
QByteArray StandinServer::paperPdf(const QString &file) const
{
    const QJsonObject all = _site.value(QStringLiteral("papers")).toObject();
    for (const QString &board : all.keys())
        for (const QJsonValue &p : all.value(board).toArray()) {
            const QJsonArray a = p.toArray();
            if (a[3].toString() == file)
                return makePdf({board.toUpper() + QStringLiteral(" GCSE Geography ") + a[0].toString(),
                                a[2].toString(), a[1].toString() + QStringLiteral(" paper"),
                                QStringLiteral("Sample paper of the stand-in server.")});
        }
    return QByteArray();
}

HttpResponse StandinServer::handle(const HttpRequest &request)
{
    const QUrl url(QString::fromLatin1(request.target));
    // Any query in the target counts as the sign that the client has followed a redirect. A
    // redirect location that leads back to a redirecting target therefore needs a query, or the
    // client is sent round again.
    _followedRedirect = url.hasQuery();
    const QString path = url.path(QUrl::FullyDecoded);
    // The zzish path is kept encoded because its segments are split at "/" later; a "%2F" inside a
    // user name would otherwise become a separator.
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    if (path == GATEWAY_PATH)
        return handleGateway(request, path);
    if (path.startsWith(QLatin1String("/_standin/")))
        return handleControl(request, path);
    if (encodedPath.startsWith(QLatin1String("/zzish/")))
        return handleZzish(request, encodedPath);
    // Matches one file name directly under the root. A ".php" path with a further level falls
    // through to handleFile.
    static const QRegularExpression webFile(QStringLiteral("^/([A-Za-z0-9]+\\.php)$"));
    const QRegularExpressionMatch m = webFile.match(path);
    if (m.hasMatch())
        return handleWeb(request, m.captured(1), path);
    return handleFile(request, path);
}

// Applies a fault to a finished reply. Some faults only mark `normal`, and HttpServer carries them
// out; others replace it altogether. BadVersion and FaultReply change the AMF packet itself, so
// handleGateway deals with them before encoding, and here they return the reply as it is, as they
// do for web pages and papers.
HttpResponse StandinServer::faulted(Fault fault, int delayMs, HttpResponse normal) const
{
    switch (fault) {
    case Fault::Endless:
        normal.endless = true;
        return normal;
    case Fault::Drip:
        // The delay of the fault serves here as the pause between single bytes, not as a wait
        // before the reply.
        normal.dripMs = delayMs;
        return normal;
    case Fault::Redirect: {
        if (_followedRedirect)
            return normal;
        // 307 makes the client repeat the same method and body, so a redirected POST arrives as a
        // POST again.
        HttpResponse moved = text(307, "moved\n");
        moved.location = _redirectLocation.toUtf8();
        return moved;
    }
    case Fault::Delay:
        normal.delayMs = delayMs;
        return normal;
    case Fault::Http500:
        return text(500, "stand-in: internal error on request\n");
    case Fault::Drop:
        normal.drop = true;
        return normal;
    case Fault::Garbage:
        // Status and content type look right, so the client can notice the trouble only when it
        // decodes the body.
        return text(200, "<html>This is not an AMF packet</html>", "application/x-amf");
    default:
        return normal;
    }
}

// Finds the result of one gateway method. `known` must not be null; it separates a method that
// does not exist from one whose result is empty.
QVariant StandinServer::callResult(const QString &method, const QVariantList &args, bool *known) const
{
    *known = true;
    // Overrides come first, so they can replace a built-in reply and also make an otherwise
    // unknown method exist.
    if (_overrides.contains(method))
        return _overrides.value(method);
    if (method == QLatin1String("getQuestionsSections") || method == QLatin1String("getSectionsByTier1"))
        return sectionRows(QString());
    // Only the board, the first argument, is used. If it is missing or empty, the sections of all
    // boards are returned.
    if (method == QLatin1String("getSectionsByBoard") ||
        method == QLatin1String("getSectionsByBoardAndTier1"))
        return sectionRows(argText(args, 0));
    if (method == QLatin1String("getQuestionsMinBySection"))
        return questions(argText(args, 0));
    if (method == QLatin1String("getPapers"))
        return paperRows(argText(args, 0));
    if (method == QLatin1String("getLastUpdate"))
        return _lastUpdate;
    *known = false;
    return QVariant();
}

// Decodes an AMF packet, answers each message in it and sends the answers back as one packet. Each
// message gets its own log entry, while the fault of the transport is chosen once for the whole
// packet.
HttpResponse StandinServer::handleGateway(const HttpRequest &request, const QString &path)
{
    RecordedRequest base;
    base.kind = QStringLiteral("gateway");
    base.httpMethod = request.method;
    base.path = path;
    base.headers = request.headers;
    // A request refused here or for an undecodable body is logged from `base` alone, so its entry
    // has no service, method or arguments.
    if (request.method != "POST") {
        _requests << base;
        return text(405, "the gateway takes POST\n");
    }
    const platform::amf::PacketResult decoded = platform::amf::decodePacket(request.body);
    if (!decoded.ok()) {
        _requests << base;
        return text(400, "undecodable AMF packet\n");
    }
    platform::amf::Packet reply;
    reply.version = 3;
    Fault fault = Fault::None;
    int delayMs = 0;
    for (const platform::amf::Message &message : decoded.packet.messages) {
        RecordedRequest r = base;
        // "a.b.getPapers" gives the service "a.b" and the method "getPapers". Without a dot
        // lastIndexOf gives -1, so the service is empty and the method is the whole target.
        const qsizetype dot = message.target.lastIndexOf(QLatin1Char('.'));
        r.service = dot < 0 ? QString() : message.target.left(dot);
        r.method = message.target.mid(dot + 1);
        // A body that is not a list is treated as a single argument, so callResult can rely on a
        // list.
        r.args = message.body.metaType().id() == QMetaType::QVariantList ? message.body.toList()
                                                                         : QVariantList{message.body};
        r.response = message.response;
        _requests << r;

        const auto [f, d] = faultFor(r.method);
        // The first message with a fault decides for the packet: with none, delay and drop in that
        // order, the packet is delayed and the drop has no effect.
        if (fault == Fault::None) {
            fault = f;
            delayMs = d;
        }
        bool known = false;
        const QVariant result = callResult(r.method, r.args, &known);
        platform::amf::Message answer;
        answer.response = QStringLiteral("null");
        // This tests the message's own fault `f`, not the packet's, so in a packet of several
        // calls only those told to fail do so.
        if (!known || f == Fault::FaultReply) {
            answer.target = message.response + QStringLiteral("/onStatus");
            answer.body =
                QVariantMap{{QStringLiteral("code"), known ? QStringLiteral("Server.Processing")
                                                           : QStringLiteral("Server.ResourceNotFound")},
                            {QStringLiteral("level"), QStringLiteral("error")},
                            {QStringLiteral("description"),
                             known ? QStringLiteral("The stand-in was told to fail this call")
                                   : QStringLiteral("Method %1 does not exist").arg(r.method)},
                            {QStringLiteral("details"), QString()}};
        } else {
            // The client matches an answer to its call by this prefix: a call with the response
            // "/1" is answered at "/1/onResult", or "/1/onStatus" on failure.
            answer.target = message.response + QStringLiteral("/onResult");
            answer.body = result;
        }
        reply.messages << answer;
    }
    // Only the version number is changed, before encoding; the messages in the packet stay as they
    // were.
    if (fault == Fault::BadVersion)
        reply.version = 9;
    const platform::amf::EncodeResult encoded = platform::amf::encodePacket(reply);
    HttpResponse normal = text(200, encoded.bytes, "application/x-amf");
    return faulted(fault, delayMs, normal);
}

HttpResponse StandinServer::handleWeb(const HttpRequest &request, const QString &file, const QString &path)
{
    RecordedRequest r;
    r.kind = QStringLiteral("web");
    r.httpMethod = request.method;
    r.path = path;
    r.headers = request.headers;
    r.method = file;
    r.form = parseForm(request.body);
    _requests << r;
    if (request.method != "POST")
        return text(405, "this page takes POST\n");

    HttpResponse normal;
    if (_overrides.contains(file)) {
        normal = text(200, _overrides.value(file).toByteArray());
    } else if (file == QLatin1String("getWooSubscriptions.php")) {
        const QString user = r.formValue(QStringLiteral("username"));
        const QString pass = r.formValue(QStringLiteral("password"));
        normal = json(200, _site.value(QStringLiteral("refusal")));
        for (const QJsonValue &a : _site.value(QStringLiteral("accounts")).toArray()) {
            const QJsonObject account = a.toObject();
            if (account.value(QStringLiteral("username")).toString() != user ||
                account.value(QStringLiteral("password")).toString() != pass)
                continue;
            if (account.contains(QStringLiteral("replyText")))
                normal =
                    text(200, account.value(QStringLiteral("replyText")).toString().toUtf8(), "text/html");
            else
                normal = json(200, account.value(QStringLiteral("reply")));
        }
    } else if (file == QLatin1String("registerNewUser4.php")) {
        const QJsonObject reg = _site.value(QStringLiteral("registration")).toObject();
        const QString user = r.formValue(QStringLiteral("username"));
        if (reg.value(QStringLiteral("takenUsernames")).toArray().contains(user))
            normal = text(200, "XXX3" + reg.value(QStringLiteral("takenMessage")).toString().toUtf8());
        else if (reg.value(QStringLiteral("oddUsernames")).toArray().contains(user))
            normal = text(200, "XXX7Unexpected reply");
        else
            normal = text(200, "XXX2" + r.formValue(QStringLiteral("name")).toUtf8());
    } else if (file == QLatin1String("updateUserDate.php")) {
        normal = text(200, "OK");
    } else {
        return text(404, "no such page\n");
    }
    const auto [fault, delayMs] = faultFor(file);
    return faulted(fault, delayMs, normal);
}

// Checks the method, then the shape of the path, the key and the group, and stops at the first
// that fails. A wrong path therefore gives 404 even without a key, and faults change only a
// successful reply.
HttpResponse StandinServer::handleZzish(const HttpRequest &request, const QString &encodedPath)
{
    RecordedRequest r;
    r.kind = QStringLiteral("zzish");
    r.httpMethod = request.method;
    r.path = encodedPath;
    r.headers = request.headers;
    r.headerOrder = request.headerOrder;
    _requests << r;
    if (request.method != "GET")
        return text(405, "assignments are read with GET\n");

    // /zzish[/api]/profiles/USER/groups/code/CODE/assignments, each segment percent-encoded
    QStringList segments = encodedPath.split(QLatin1Char('/'));
    // The path starts with "/zzish/", as handle has checked, so the split yields an empty text and
    // "zzish" first, and both can be removed.
    segments.removeFirst(); // before the first "/"
    segments.removeFirst(); // "zzish"
    if (segments.value(0) == QLatin1String("api"))
        segments.removeFirst();
    if (segments.size() != 6 || segments[0] != QLatin1String("profiles") ||
        segments[2] != QLatin1String("groups") || segments[3] != QLatin1String("code") ||
        segments[5] != QLatin1String("assignments"))
        return json(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Not found")}});
    // Decoded only after the split, so a user name or code may itself contain a slash.
    const QString user = QUrl::fromPercentEncoding(segments[1].toUtf8());
    const QString code = QUrl::fromPercentEncoding(segments[4].toUtf8());

    // A missing header reads as empty text and would match an empty key, so a server without a key
    // refuses everyone.
    if (_zzishKey.isEmpty() || QString::fromUtf8(request.header("x-api-key")) != _zzishKey)
        return json(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid API key")}});
    const QJsonObject all = _site.value(QStringLiteral("assignments")).toObject();
    // Assignments are stored under user and code together: user "u" with code "c" is looked up as
    // "u/c".
    const QString key = user + QLatin1Char('/') + code;
    if (!all.contains(key))
        return json(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Group not found")}});
    const HttpResponse normal =
        json(200, QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("payload"), all.value(key)}});
    const auto [fault, delayMs] = faultFor(QStringLiteral("zzish"));
    return faulted(fault, delayMs, normal);
}

// Serves images, papers and the viewer page whatever the HTTP method is. The log entry holds only
// the kind and the path. Whatever matches none of these, or is not found, ends at the 404 below.
HttpResponse StandinServer::handleFile(const HttpRequest &request, const QString &path)
{
    RecordedRequest r;
    r.kind = QStringLiteral("file");
    r.path = path;
    _requests << r;
    // The pattern allows no slash, and the path is already decoded, so a name with a further
    // level, even one written as "%2F", is not found.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    const QString image = QLatin1Char('/') + IMAGE_FOLDER;
    if (path.startsWith(image)) {
        const QString name = path.mid(image.size());
        QFile file(QStringLiteral(":/standin/images_geography/") + name);
        if (safeName.match(name).hasMatch() && file.open(QIODevice::ReadOnly)) {
            const QByteArray type = name.endsWith(QLatin1String(".svg")) ? "image/svg+xml" : "image/png";
            return text(200, file.readAll(), type);
        }
    } else if (path.startsWith(QLatin1String("/papers/"))) {
        const QByteArray pdf = paperPdf(path.mid(8));
        const auto [fault, delayMs] = faultFor(QStringLiteral("papers"));
        // The "papers" fault applies only to a paper that exists; an unknown name is a plain 404
        // whatever fault is set.
        if (!pdf.isEmpty())
            return faulted(fault, delayMs, text(200, pdf, "application/pdf"));
    } else if (path == QLatin1String("/viewer")) {
        return viewerPage(request);
    }
    return text(404, "not found\n");
}

HttpResponse StandinServer::viewerPage(const HttpRequest &request)
{
    // The paper's address follows "url=" as it is, not encoded as a query value: everything after
    // the key belongs to it.
    const QByteArray target = request.target;
    // The key is searched for only after the "?". From "/viewer?url=P?x=1&y=2" the address is
    // "P?x=1&y=2", as key + 4 is the first character after "url=".
    const qsizetype query = target.indexOf('?');
    const qsizetype key = query < 0 ? -1 : target.indexOf("url=", query);
    const QString address = key < 0 ? QString() : QUrl::fromPercentEncoding(target.mid(key + 4));
    // Strict mode refuses a malformed address, where the tolerant default would try to correct it.
    // QUrl gives the scheme in lower case, so "HTTP" passes the comparison below as well.
    const QUrl paper(address, QUrl::StrictMode);
    const QString scheme = paper.scheme();
    if (!paper.isValid() || paper.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return text(400, "the viewer shows http and https documents only\n");
    // Escaped because it goes into a quoted attribute: a quote in the address would otherwise end
    // it. The fragment asks the PDF viewer to hide its toolbar and side pane.
    const QString src = (address + QStringLiteral("#toolbar=0&navpanes=0")).toHtmlEscaped();
    // "%1" is the only place marker; the percent signs in the style are not followed by a digit,
    // so arg leaves them alone.
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Document viewer</title>"
                       "<style>html,body{margin:0;height:100%;overflow:hidden;background:#525659}"
                       "embed{display:block;width:100%;height:100%;border:0}</style></head>"
                       "<body><embed type=\"application/pdf\" src=\"%1\"></body></html>")
            .arg(src);
    return text(200, page.toUtf8(), "text/html; charset=utf-8");
}

// Lets a test drive the server over HTTP. These requests are not logged, so reading the log does
// not change it. Reading is the one GET; everything else must be a POST with form fields.
HttpResponse StandinServer::handleControl(const HttpRequest &request, const QString &path)
{
    const QList<std::pair<QString, QString>> form = parseForm(request.body);
    auto field = [&form](const QString &name) { return formField(form, name); };
    if (path == QLatin1String("/_standin/requests") && request.method == "GET") {
        QJsonArray out;
        for (const RecordedRequest &r : _requests) {
            QJsonObject o{{QStringLiteral("kind"), r.kind},
                          {QStringLiteral("path"), r.path},
                          {QStringLiteral("httpMethod"), QString::fromLatin1(r.httpMethod)},
                          {QStringLiteral("method"), r.method}};
            // Arguments, service and response exist only for gateway calls, so other entries leave
            // these keys out.
            if (r.kind == QLatin1String("gateway")) {
                QJsonArray args;
                for (const QVariant &a : r.args)
                    args << jsonOf(a);
                o.insert(QStringLiteral("service"), r.service);
                o.insert(QStringLiteral("args"), args);
                o.insert(QStringLiteral("response"), r.response);
            }
            // A JSON object holds each name once, so a repeated form field shows its last value
            // here, while formValue returns the first.
            QJsonObject fields;
            for (const auto &[n, v] : r.form)
                fields.insert(n, v);
            if (!r.form.isEmpty())
                o.insert(QStringLiteral("form"), fields);
            QJsonObject headers;
            for (auto it = r.headers.begin(); it != r.headers.end(); ++it)
                headers.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
            o.insert(QStringLiteral("headers"), headers);
            out << o;
        }
        return json(200, out);
    }
    if (request.method != "POST")
        return text(405, "control requests are POSTs\n");
    if (path == QLatin1String("/_standin/fault")) {
        bool ok = false;
        const Fault fault = faultFromName(field(QStringLiteral("fault")), &ok);
        const QString target = field(QStringLiteral("target"));
        // Without the check of `ok`, a misspelt fault would count as "none" and silently remove
        // the fault of that target.
        if (!ok || target.isEmpty())
            return text(400,
                        "need target and fault (none, delay, http500, drop, badversion, garbage, faultreply, "
                        "endless, drip, redirect)\n");
        const QString delay = field(QStringLiteral("delayMs"));
        // There is one location for all redirect faults, so setting a second one also changes
        // where the first leads.
        if (fault == Fault::Redirect)
            _redirectLocation = field(QStringLiteral("location"));
        // A missing delay takes the default, but text that is not a number becomes 0. For "drip"
        // the value is the pause between bytes.
        setFault(target, fault, delay.isEmpty() ? DefaultDelayMs : delay.toInt());
        return text(200, "OK\n");
    }
    // Takes the update text from site.json again, undoing an earlier lastUpdate request.
    // clearFaults empties only the fault table, so reply overrides stay in force.
    if (path == QLatin1String("/_standin/reset")) {
        clearFaults();
        clearRequests();
        _lastUpdate = _site.value(QStringLiteral("lastUpdate")).toString();
        return text(200, "OK\n");
    }
    if (path == QLatin1String("/_standin/lastUpdate")) {
        // The text is stored as it comes and returned by the next getLastUpdate call; a missing
        // field makes it empty.
        _lastUpdate = field(QStringLiteral("text"));
        return text(200, "OK\n");
    }
    return text(404, "unknown control request\n");
}

} // namespace standin
