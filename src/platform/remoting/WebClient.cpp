#include "platform/remoting/WebClient.h"

#include "platform/modules/ModuleLoader.h"
#include "platform/remoting/WebModule.h"

#include <QPointer>
#include <QTimer>

namespace platform::remoting {

namespace {

WebModule *loadedModule = nullptr;

WebModule *module(QString *error)
{
    // A failed load leaves the pointer null, so the next request tries again; a successful one is
    // kept for later requests.
    if (!loadedModule)
        loadedModule = qobject_cast<WebModule *>(platform::loadModule(
            QStringLiteral(PELLITON_WEB_MODULE), QStringLiteral(PELLITON_WEB_MODULE_DIR), error));
    return loadedModule;
}

// A request that could not be sent because the network module did not load: it fails on a later
// turn as a request that found no connection would.
class Unsent : public QObject
{
public:
    Unsent(QObject *parent, const QObject *context, WebHandler done, QString why)
        : QObject(parent), _context(const_cast<QObject *>(context)), _done(std::move(done)),
          _why(std::move(why))
    {
        QTimer::singleShot(0, this, [this] { deliver(WebResult::Unreachable); });
    }

    void deliver(WebResult::Failure failure)
    {
        if (!_done)
            return;
        const WebHandler done = std::exchange(_done, {});
        deleteLater();
        if (!_context)
            return;
        WebResult result;
        result.failure = failure;
        result.errorString = QStringLiteral("the network module did not load: ") + _why;
        done(std::move(result));
    }

    void drop()
    {
        // With the handler emptied, a timer that still fires delivers nothing.
        _done = {};
        deleteLater();
    }

private:
    QPointer<QObject> _context;
    WebHandler _done;
    QString _why;
};

} // namespace

WebClient::WebClient(QObject *parent) : QObject(parent)
{}

WebClient::~WebClient() = default;

QObject *WebClient::send(const WebRequest &request, const QObject *context, WebHandler done)
{
    // Unsent reads a null context as a destroyed one and would drop the result, so the client
    // itself stands in.
    if (!context)
        context = this;
    QString why;
    WebModule *web = module(&why);
    if (!web)
        return new Unsent(this, context, std::move(done), why);
    // Made once per client, when the module is first available, and reused by its later requests.
    if (!_session)
        _session = web->makeSession(this);
    return web->send(_session, request, context, std::move(done));
}

void WebClient::abort(QObject *request)
{
    // Unsent requests never reached the module, so they are told apart by type and ended here;
    // other non-null requests go to the module.
    if (auto *unsent = dynamic_cast<Unsent *>(request))
        unsent->deliver(WebResult::Cancelled);
    else if (request && loadedModule)
        loadedModule->abort(request);
}

void WebClient::abandon(QObject *request)
{
    if (auto *unsent = dynamic_cast<Unsent *>(request))
        unsent->drop();
    else if (request && loadedModule)
        loadedModule->abandon(request);
}

void WebClient::setModuleFolders(const QStringList &folders)
{
    platform::setModuleFolders(QStringLiteral(PELLITON_WEB_MODULE), folders);
}

} // namespace platform::remoting
