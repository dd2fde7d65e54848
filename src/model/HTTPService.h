#pragma once

#include "model/UserProfile.h"
#include "platform/events/EventDispatcher.h"
#include "platform/remoting/RemotingConnection.h"
#include "platform/remoting/Responder.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

class PellitonFatController;

// The one gateway object of the run: remoting calls to the content server, the web site's posts
// and the class-dashboard assignments request.
class HTTPService : public platform::EventDispatcher
{
    Q_OBJECT
public:
    static inline const QString POPULATE_SECTIONS = QStringLiteral("POPULATE_SECTIONS");
    static inline const QString MEMBER_PROFILE = QStringLiteral("MEMBER_PROFILE");
    static inline const QString REG_SUCCESS = QStringLiteral("REG_SUCCESS");
    static inline const QString REG_ERROR = QStringLiteral("REG_ERROR");
    static inline const QString ASSIGNMENT_DETAILS = QStringLiteral("ASSIGNMENT_DETAILS");
    static inline const QString SHOW_CONNECTION_ERROR = QStringLiteral("SHOW_CONNECTION_ERROR");

    static constexpr int CONNECTION_ERROR_DIALOG = 0;
    static constexpr int REG_ERROR_DIALOG = 68;
    static constexpr int REG_SUCCESS_DIALOG = 69;
    static inline const QString CONNECTION_ERROR_TITLE = QStringLiteral("Connection error");
    static inline const QString CONNECTION_ERROR_MESSAGE = QStringLiteral(
        "Your device appears to have lost its connection to the internet, please try again when you "
        "have a wireless or 3G data connection");
    static inline const QString CONNECTION_ERROR_BUTTON = QStringLiteral("Close");

    using Responder = platform::remoting::Responder;
    using ReplyHandler = Responder::Handler;

    HTTPService();
    ~HTTPService() override;

    PellitonFatController *fatController() const;
    void setFatController(PellitonFatController *controller);

    // First call only: opens the connection to the gateway (a setting) and makes the responders,
    // the questions responder from `questionsHandler`, held by `context`. Later calls do nothing.
    void setUp(const QObject *context, ReplyHandler questionsHandler);
    platform::remoting::RemotingConnection *connection() const { return _connection; }

    // A responder of a screen's reply handler with onFault; neither runs once `context` is gone.
    Responder makeResponder(const QObject *context, ReplyHandler handler);
    // Whoever installed last before a questions call receives that call's reply.
    Responder questionsResponder() const { return _questionsResponder; }
    void setQuestionsResponder(const Responder &responder) { _questionsResponder = responder; }

    void actuallyMakeSectionsCall();
    void makeQuestionsCall(const QString &section);
    void makeAqaPapersCall();
    void makeEdexcelPapersCall();
    void makeOcrPapersCall();
    void makeLastUpdateCall();

    // A fault reply: the connection-error dialog.
    void onFault(const QVariant &info);

    // Web site and class dashboard.
    void authenticateUser(const QString &username, const QString &password);
    // The silent re-login of a stored member: authenticateUser with the credential store's pair when
    // it belongs to `username`; nothing once `context` is gone.
    void reLogin(const QObject *context, const QString &username);
    // Replies to the logins asked for before this call store nothing and announce nothing: a
    // log-out is not undone by a silent re-login still under way.
    void forgetLoginsInFlight() { ++_loginGeneration; }
    void emailSubscribeCall(const QString &role, const QString &name, const QString &email,
                            const QString &school, const QString &username, const QString &pass);
    void updateLastUseDate(const QString &email);
    void getAssignments();

    // Time without HTTP data after which a call or web request fails; 10000 ms unless a test
    // shortens it.
    void setIdleTimeout(int ms);
    int idleTimeout() const { return _idleTimeoutMs; }
    // Size and total-time bounds of every call and web reply; tests shorten the deadline.
    void setReplyLimits(const platform::remoting::ReplyLimits &limits);
    platform::remoting::ReplyLimits replyLimits() const { return _limits; }

    // "YYYY-MM-DD HH:MM:SS" as local time; nothing for any other form.
    static std::optional<QDateTime> parseLastUpdate(const QString &text);
    // The parsed assignments reply when it is a JSON object with a `payload` list.
    static std::optional<QJsonObject> parseAssignmentsReply(const QByteArray &body)
    {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject() ||
            !doc.object().value(QStringLiteral("payload")).isArray())
            return std::nullopt;
        return doc.object();
    }
    // The address of the assignments request for a user and class code (production or staging).
    static QUrl assignmentsUrl(const QString &username, const QString &classCode);

private:
    void call(const QString &method, const Responder &responder, const QVariantList &args,
              bool lastUpdate = false);
    void papersCall(const QString &word, const Responder &responder);
    void status(const platform::remoting::StatusInfo &info);
    void showConnectionError();
    void sectionsReply(const QVariant &reply);
    void papersReply(const QVariant &reply, const QString &word, const QString &board);
    void lastUpdateReply(const QVariant &reply);

    QString webRoot() const;
    void postForm(const QString &file, const QList<std::pair<QString, QString>> &fields,
                  std::function<void(const QByteArray &)> handler);
    // Sends `request` with the service's time-out and bounds, and runs `handler` with the body of a
    // successful reply; a failed one dispatches SHOW_CONNECTION_ERROR.
    void sendWeb(platform::remoting::WebRequest request, std::function<void(const QByteArray &)> handler);
    void loginReply(const QByteArray &body, const QString &username, const QString &password);
    void registrationReply(const QByteArray &body);
    void assignmentsReply(const QByteArray &body);

    QPointer<PellitonFatController> _fatController;
    quint64 _loginGeneration = 0;
    platform::remoting::RemotingConnection *_connection = nullptr;
    platform::remoting::WebClient *_web = nullptr;
    int _idleTimeoutMs = platform::remoting::RemotingConnection::DefaultIdleTimeoutMs;
    platform::remoting::ReplyLimits _limits;

    Responder _questionsResponder;
    Responder _sectionsResponder;
    Responder _lastUpdateResponder;
    Responder _aqaPapersResponder;
    Responder _edexcelPapersResponder;
    Responder _ocrPapersResponder;
    // Response URIs of last-update calls still open: their failures stay silent.
    QSet<QString> _lastUpdateCalls;
};
