#include "model/HTTPService.h"

#include "controller/PellitonFatController.h"
#include "events/GotPapersEvent.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/PastPaperLoader.h"
#include "model/QuestionRows.h"
#include "model/ServerText.h"
#include "model/UserProfileFactory.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/remoting/SafeRequest.h"
#include "views/DashboardLogin.h"
#include "views/PellitonHomeView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString upper(const QString &s)
{
    return s.toUpper();
}

// Gives the form value without spaces: "Google Play" becomes "GOOGLE_PLAY".
QString platformField()
{
    return Constants::platform().toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// A papers row: its board member holds at least the five fields.
bool wellFormedPaperRow(const QVariant &row, const QString &word)
{
    if (row.metaType().id() != QMetaType::QVariantMap)
        return false;
    const QVariant field = row.toMap().value(word);
    // Four separators make five parts, so "a_*_b_*_c_*_d_*_e" passes and "a_*_b" does not; empty
    // parts count too.
    return field.metaType().id() == QMetaType::QString &&
           field.toString().split(QStringLiteral("_*_")).size() >= 5;
}

} // namespace

// The web client exists from the start, with this object as its parent; the remoting connection
// waits for setUp().
HTTPService::HTTPService() : _web(new platform::remoting::WebClient(this))
{}

HTTPService::~HTTPService() = default;

PellitonFatController *HTTPService::fatController() const
{
    return _fatController;
}

// Without a controller, sections, papers and last-update replies are dropped, and login and
// assignments replies end as connection errors.
void HTTPService::setFatController(PellitonFatController *controller)
{
    _fatController = controller;
}

void HTTPService::setUp(const QObject *context, ReplyHandler questionsHandler)
{
    // A second call changes nothing, not even the questions handler, so the first caller's handler
    // stays in use.
    if (_connection)
        return;
    _connection = new platform::remoting::RemotingConnection(this);
    // Values set before this point were only remembered, so they are handed over before the
    // connection is opened.
    _connection->setIdleTimeout(_idleTimeoutMs);
    _connection->setReplyLimits(_limits);
    connect(_connection, &platform::remoting::RemotingConnection::status, this, &HTTPService::status);
    _connection->connectTo(QUrl(EditionSettings::string(QStringLiteral("gateway"))));

    auto fault = [this](const QVariant &info) { onFault(info); };
    _sectionsResponder = Responder(
        this, [this](const QVariant &r) { sectionsReply(r); }, fault);
    _questionsResponder = makeResponder(context, std::move(questionsHandler));
    // A failed background query of the last update is not the user's concern.
    _lastUpdateResponder = Responder(this, [this](const QVariant &r) { lastUpdateReply(r); }, {});
    _aqaPapersResponder = Responder(
        this, [this](const QVariant &r) { papersReply(r, QStringLiteral("aqa"), QStringLiteral("AQA")); },
        fault);
    _edexcelPapersResponder = Responder(
        this,
        [this](const QVariant &r) { papersReply(r, QStringLiteral("edexcel"), QStringLiteral("Edexcel")); },
        fault);
    _ocrPapersResponder = Responder(
        this, [this](const QVariant &r) { papersReply(r, QStringLiteral("ocr"), QStringLiteral("OCR")); },
        fault);
}

HTTPService::Responder HTTPService::makeResponder(const QObject *context, ReplyHandler handler)
{
    // The context is the caller's and may outlive this service, so the fault path holds a guarded
    // pointer and does nothing once the service is gone.
    QPointer<HTTPService> self(this);
    return Responder(context, std::move(handler), [self](const QVariant &info) {
        if (self)
            self->onFault(info);
    });
}

void HTTPService::setIdleTimeout(int ms)
{
    // Remembered even when a connection exists, because sendWeb() reads the same value for each
    // web request.
    _idleTimeoutMs = ms;
    if (_connection)
        _connection->setIdleTimeout(ms);
}

void HTTPService::setReplyLimits(const platform::remoting::ReplyLimits &limits)
{
    _limits = limits;
    if (_connection)
        _connection->setReplyLimits(limits);
}

void HTTPService::call(const QString &method, const Responder &responder, const QVariantList &args,
                       bool lastUpdate)
{
    // Before setUp() the call is dropped and its responder hears nothing.
    if (!_connection)
        return;
    // The service name leads the method: "Maths" and "getPapers" are sent as "Maths.getPapers".
    const QString uri = _connection->call(Constants::SERVICE + QLatin1Char('.') + method, responder, args);
    // The returned uri is what status() later receives for this call, which is how it recognises a
    // failure that has to stay silent.
    if (lastUpdate)
        _lastUpdateCalls.insert(uri);
}

// Asks for sections as narrowly as the choices allow. The two science cases have to come first, or
// the general case for board and tier would take them. For a science service the tier counts
// beside a board only when it is the first of TIER_OPTIONS1: with a board of "AQA" and any other
// tier only "AQA" is sent, where another service would send both. Without a board the science list
// plays no part, and without a tier either the call has no arguments.
void HTTPService::actuallyMakeSectionsCall()
{
    const QString &b = Constants::BOARD_CHOICE;
    const QString &t1 = Constants::TIER1_CHOICE;
    const bool science =
        EditionSettings::stringList(QStringLiteral("scienceServices")).contains(Constants::SERVICE);
    if (!b.isEmpty() && science && !Constants::TIER_OPTIONS1.isEmpty() &&
        t1 == Constants::TIER_OPTIONS1.first())
        call(QStringLiteral("getSectionsByBoardAndTier1"), _sectionsResponder, {upper(b), upper(t1)});
    else if (!b.isEmpty() && science)
        call(QStringLiteral("getSectionsByBoard"), _sectionsResponder, {upper(b)});
    else if (!b.isEmpty() && !t1.isEmpty())
        call(QStringLiteral("getSectionsByBoardAndTier1"), _sectionsResponder, {upper(b), upper(t1)});
    else if (!b.isEmpty())
        call(QStringLiteral("getSectionsByBoard"), _sectionsResponder, {upper(b)});
    else if (!t1.isEmpty())
        call(QStringLiteral("getSectionsByTier1"), _sectionsResponder, {upper(t1)});
    else
        call(QStringLiteral("getQuestionsSections"), _sectionsResponder, {});
}

void HTTPService::makeQuestionsCall(const QString &section)
{
    // The shared choice itself is changed from null to empty, so other readers see the empty text
    // too.
    if (Constants::TIER1_CHOICE.isNull())
        Constants::TIER1_CHOICE = QStringLiteral("");
    if (Constants::TIER2_CHOICE.isNull())
        Constants::TIER2_CHOICE = QStringLiteral("");
    const QString &b = Constants::BOARD_CHOICE;
    const QString &t1 = Constants::TIER1_CHOICE;
    const QString &t2 = Constants::TIER2_CHOICE;
    const QString method = QStringLiteral("getQuestionsMinBySection");
    // Only usable rows reach the screen; a reply without any is a failed call, and the cache the
    // screen would overwrite stays as it is.
    const Responder installed = _questionsResponder;
    const Responder responder(
        this,
        [this, installed](const QVariant &reply) {
            if (const std::optional<QVariantList> rows = questionRowsOf(reply))
                installed.result(*rows);
            else
                showConnectionError();
        },
        [installed](const QVariant &info) { installed.fault(info); });
    // A null text that fills the argument positions for which nothing was chosen.
    const QString none;
    // The number and the positions of the arguments tell the service what was chosen, so the cases
    // must not be merged. The case without a board comes before the one for a first tier alone,
    // which is therefore reached only with a board. A board of "AQA" and a tier of "Higher" send
    // the section, "AQA", "HIGHER" and two null texts. The section goes out as given, the choices
    // in upper case.
    if (b.isEmpty() && t1.isEmpty() && t2.isEmpty())
        call(method, responder, {section});
    else if (b.isEmpty() && !t1.isEmpty() && t2.isEmpty())
        call(method, responder, {section, upper(t1), none, none});
    else if (!t1.isEmpty() && t2.isEmpty())
        call(method, responder, {section, upper(b), upper(t1), none, none});
    else if (!t1.isEmpty() && !t2.isEmpty())
        call(method, responder,
             {section, upper(b), upper(t1), upper(t2), QStringLiteral("TRIPLE AWARD"),
              QStringLiteral("HIGHER")});
    else if (!b.isEmpty() && t1.isEmpty() && t2.isEmpty())
        call(method, responder, {section, upper(b)});
    // A second tier without a first asks for nothing.
}

// Adds the tiers as far as they are chosen; a second tier counts only beside a first one. The
// board comes from the word and not from BOARD_CHOICE, so papers of all three boards can be
// fetched whatever the user chose.
void HTTPService::papersCall(const QString &word, const Responder &responder)
{
    const QString &t1 = Constants::TIER1_CHOICE;
    const QString &t2 = Constants::TIER2_CHOICE;
    if (t1.isEmpty())
        call(QStringLiteral("getPapers"), responder, {word});
    else if (t2.isEmpty())
        call(QStringLiteral("getPapers"), responder, {word, upper(t1)});
    else
        call(QStringLiteral("getPapers"), responder, {word, upper(t1), upper(t2)});
}

void HTTPService::makeAqaPapersCall()
{
    papersCall(QStringLiteral("aqa"), _aqaPapersResponder);
}

void HTTPService::makeEdexcelPapersCall()
{
    papersCall(QStringLiteral("edexcel"), _edexcelPapersResponder);
}

void HTTPService::makeOcrPapersCall()
{
    papersCall(QStringLiteral("ocr"), _ocrPapersResponder);
}

// The last argument marks the call as silent, and its responder has no fault handler, so neither
// way of failing shows the dialog.
void HTTPService::makeLastUpdateCall()
{
    call(QStringLiteral("getLastUpdate"), _lastUpdateResponder, {}, true);
}

// The details of the fault are dropped; the user sees the same general message as for a failed
// connection.
void HTTPService::onFault(const QVariant &)
{
    showConnectionError();
}

void HTTPService::status(const platform::remoting::StatusInfo &info)
{
    // Failures of the last-update query stay silent; any other call's failure is shown, also
    // when a last-update call was made after it.
    if (_lastUpdateCalls.remove(info.response))
        return;
    showConnectionError();
}

void HTTPService::showConnectionError()
{
    platform::Dialogs::instance()->showAlert(CONNECTION_ERROR_DIALOG, CONNECTION_ERROR_TITLE,
                                             CONNECTION_ERROR_MESSAGE, {CONNECTION_ERROR_BUTTON});
}

void HTTPService::sectionsReply(const QVariant &reply)
{
    // As for questions: a reply without a single section is a failed call and leaves the stored
    // list and its date alone; junk among good rows is never stored.
    const std::optional<QVariantList> sections = sectionRowsOf(reply);
    if (!sections) {
        showConnectionError();
        return;
    }
    if (!_fatController)
        return;
    const QVariantList &rows = *sections;
    _fatController->setSectionsData(rows);
    DataPersistence *storage = _fatController->dataPersistence();
    storage->saveData({QDateTime::currentDateTime()}, PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    storage->saveData(rows, PellitonHomeView::CATEGORIES_FILENAME);
    dispatchEvent(POPULATE_SECTIONS);
}

// Turns one board's rows into a collection, hands it to the controller and announces it. The word
// is the member name inside the rows and the board is the name given to the collection and the
// event, so the two have to be passed as a matching pair, such as "aqa" with "AQA".
void HTTPService::papersReply(const QVariant &reply, const QString &word, const QString &board)
{
    if (reply.metaType().id() != QMetaType::QVariantList) {
        showConnectionError();
        return;
    }
    if (!_fatController)
        return;
    // Rows without the board's five fields would become papers without an address.
    QVariantList rows;
    for (const QVariant &row : reply.toList())
        if (wellFormedPaperRow(row, word))
            rows << row;
    auto collection = std::make_shared<CollectionOfBoardPapers>();
    // When no row passed the check this still runs with an empty list, and the event follows, so a
    // waiting screen gets its answer.
    collection->setPapers(_fatController->pastPapersLoader()->createPapers(rows, word));
    collection->setBoard(board);
    if (word == QLatin1String("aqa"))
        _fatController->setAQAPapers(collection);
    else if (word == QLatin1String("edexcel"))
        _fatController->setEdexcelPapers(collection);
    else
        _fatController->setOCRPapers(collection);
    // The event names the board but carries no papers, so it has to follow the setter above.
    GotPapersEvent event(GotPapersEvent::GOT_PAPERS);
    event.theBoard = board;
    dispatchEvent(event);
}

std::optional<QDateTime> HTTPService::parseLastUpdate(const QString &text)
{
    // The pattern fixes only the digit counts and separators: a month of 13 or an hour of 25
    // matches here and is refused by the validity checks below. It is static so that it is
    // compiled once.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The text names no time zone, so it is read as the device's local time.
    const QDateTime local(date, time, Qt::LocalTime);
    if (!date.isValid() || !time.isValid() || !local.isValid())
        return std::nullopt;
    return local;
}

void HTTPService::lastUpdateReply(const QVariant &reply)
{
    // A reply that is not a text, or not of the expected form, is ignored and the stored time
    // stays.
    const std::optional<QDateTime> when =
        reply.metaType().id() == QMetaType::QString ? parseLastUpdate(reply.toString()) : std::nullopt;
    if (!when || !_fatController)
        return;
    _fatController->dataPersistence()->saveData({*when}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
}

// Web site and class dashboard.

QString HTTPService::webRoot() const
{
    // Read at each request, so a change of STAGING takes effect with the next form.
    return Constants::STAGING ? Constants::STAGING_URL : Constants::PROD_URL;
}

void HTTPService::postForm(const QString &file, const QList<std::pair<QString, QString>> &fields,
                           std::function<void(const QByteArray &)> handler)
{
    platform::remoting::WebRequest request;
    // The file name is joined to the root as it is, which works because the roots end with a
    // slash.
    request.url = QUrl(webRoot() + file);
    request.post = true;
    request.body = platform::remoting::encodeForm(fields);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    sendWeb(request, std::move(handler));
}

void HTTPService::sendWeb(platform::remoting::WebRequest request,
                          std::function<void(const QByteArray &)> handler)
{
    request.idleTimeoutMs = _idleTimeoutMs;
    request.limits = _limits;
    _web->send(request, this,
               [this, handler = std::move(handler)](const platform::remoting::WebResult &reply) {
                   if (!reply.ok()) {
                       dispatchEvent(SHOW_CONNECTION_ERROR);
                       return;
                   }
                   handler(reply.body);
               });
}

// Logs the named user in again with the stored pair. Nothing is sent and no event follows when no
// pair is stored, when it belongs to another user name or when the login generation has changed
// while it was loading.
void HTTPService::reLogin(const QObject *context, const QString &username)
{
    // The profile holds no password: the pair of the last stored login is in the credential store.
    QPointer<HTTPService> self(this);
    const quint64 generation = _loginGeneration;
    platform::credentials::CredentialStore::instance()->load(
        context, [self, username, generation](std::optional<platform::credentials::Credentials> credentials) {
            // The pointer is tested before the generation is read through it; the other order
            // would use a service that is already gone.
            if (!credentials || credentials->username != username || !self ||
                self->_loginGeneration != generation)
                return;
            self->authenticateUser(credentials->username, credentials->password);
        });
}

void HTTPService::authenticateUser(const QString &username, const QString &password)
{
    // The pair travels with its own request, so overlapping logins each store their own.
    const quint64 generation = _loginGeneration;
    postForm(QStringLiteral("getWooSubscriptions.php"),
             {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}},
             [this, username, password, generation](const QByteArray &body) {
                 // The generation was noted when the request was made; if it has changed since,
                 // the body is dropped and neither the profile nor the credentials are touched.
                 if (generation == _loginGeneration)
                     loginReply(body, username, password);
             });
}

void HTTPService::loginReply(const QByteArray &body, const QString &username, const QString &password)
{
    // A body that gives no user ends here, before the credential store or the profile file is
    // overwritten.
    const std::optional<UserProfile> made = UserProfileFactory().makeAUserFromReply(body);
    if (!made || !_fatController) {
        dispatchEvent(SHOW_CONNECTION_ERROR);
        return;
    }
    UserProfile profile = *made;
    // Taken from the request and not from the reply, so that the profile and the stored pair carry
    // the same user name.
    profile.setUsername(username);
    platform::credentials::CredentialStore::instance()->store({username, password});
    _fatController->dataPersistence()->saveData({QVariant::fromValue(profile)},
                                                PellitonHomeView::MEMBER_PROFILE_FILENAME);
    dispatchEvent(MEMBER_PROFILE);
}

// Sends a new user's details as a form. The password is only passed on here and not stored; the
// user still has to log in afterwards.
void HTTPService::emailSubscribeCall(const QString &role, const QString &name, const QString &email,
                                     const QString &school, const QString &username, const QString &pass)
{
    postForm(QStringLiteral("registerNewUser4.php"),
             {{QStringLiteral("role"), role},
              {QStringLiteral("name"), name},
              {QStringLiteral("email"), email},
              {QStringLiteral("school"), school},
              {QStringLiteral("username"), username},
              {QStringLiteral("pass"), pass},
              {QStringLiteral("platform"), platformField()},
              {QStringLiteral("subject"), Constants::SERVICE.toUpper()}},
             [this](const QByteArray &body) { registrationReply(body); });
}

void HTTPService::registrationReply(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    const QString code = text.left(4);
    const QString rest = text.mid(4);
    if (code == QLatin1String("XXX2")) {
        dispatchEvent(REG_SUCCESS);
        platform::Dialogs::instance()->showAlert(
            REG_SUCCESS_DIALOG, QStringLiteral("Welcome to the community!"),
            QStringLiteral("Greetings ") + ServerText::name(rest) +
                QStringLiteral(
                    ", you are now a member of Pelliton, you will receive an email confirmation with "
                    "your details. Please login and start revising!"));
    } else if (code == QLatin1String("XXX3")) {
        dispatchEvent(REG_ERROR);
        platform::Dialogs::instance()->showAlert(REG_ERROR_DIALOG, QStringLiteral("Subscription Error"),
                                                 ServerText::cut(rest, ServerText::MAX_DIALOG_MESSAGE));
    }
}

// Made for its effect on the server only, so the body of a successful reply is ignored.
void HTTPService::updateLastUseDate(const QString &email)
{
    postForm(QStringLiteral("updateUserDate.php"),
             {{QStringLiteral("email"), email},
              {QStringLiteral("platform"), platformField()},
              {QStringLiteral("subject"), Constants::SERVICE.toUpper()}},
             [](const QByteArray &) {});
}

QUrl HTTPService::assignmentsUrl(const QString &username, const QString &classCode)
{
    const QString root =
        Constants::STAGING ? EditionSettings::string(QStringLiteral("zzishTestRoot")) + QStringLiteral("/api")
                           : EditionSettings::string(QStringLiteral("zzishProdRoot"));
    // Both parts are encoded because they stand inside the path: a user "a b" and a code "X/1"
    // give /profiles/a%20b/groups/code/X%2F1/assignments, where a bare slash would add a path
    // segment.
    const QString path =
        QStringLiteral("/profiles/") + QString::fromLatin1(QUrl::toPercentEncoding(username)) +
        QStringLiteral("/groups/code/") + QString::fromLatin1(QUrl::toPercentEncoding(classCode)) +
        QStringLiteral("/assignments");
    // Strict parsing refuses a malformed address where the default mode would try to mend it, and
    // getAssignments() then sees an invalid one.
    return QUrl(root + path, QUrl::StrictMode);
}

void HTTPService::getAssignments()
{
    const QVariantList link =
        _fatController ? _fatController->dataPersistence()->readData(DashboardLogin::ZZISH_CREDENTIALS)
                       : QVariantList();
    // The class code is at index 1 and the user name at index 2, so a shorter list, or none, gives
    // an empty address and takes the error path below.
    const QUrl url = link.size() >= 3 ? assignmentsUrl(link[2].toString(), link[1].toString()) : QUrl();
    if (!url.isValid()) {
        // Queued so that the event comes after this function has returned and the caller has
        // finished its own set-up; with this object as context it is dropped if the service goes
        // first.
        QMetaObject::invokeMethod(
            this, [this] { dispatchEvent(SHOW_CONNECTION_ERROR); }, Qt::QueuedConnection);
        return;
    }
    platform::remoting::WebRequest request;
    request.url = url;
    request.headers = {
        {"Content-Type", Constants::STAGING ? "application/x-www-form-urlencoded" : "application/json"}};
    const QString key = Constants::zzishKey();
    // A service without an entry in the key table sends no key header at all, not an empty one.
    if (!key.isNull())
        request.headers.append({"X-Api-Key", key.toUtf8()});
    sendWeb(request, [this](const QByteArray &body) { assignmentsReply(body); });
}

void HTTPService::assignmentsReply(const QByteArray &body)
{
    // The assignments screen reads the `payload` list; a reply without one is not an answer.
    const std::optional<QJsonObject> reply = parseAssignmentsReply(body);
    if (!reply || !_fatController) {
        dispatchEvent(SHOW_CONNECTION_ERROR);
        return;
    }
    // The event carries no data, so the controller has to hold the reply before the event goes
    // out.
    _fatController->setAssignmentData(*reply);
    dispatchEvent(ASSIGNMENT_DETAILS);
}
