#pragma once

// The network module's interface: the application reaches Qt Network only through it (see
// WebClient).

#include "platform/remoting/WebClient.h"

#include <QtPlugin>

namespace platform::remoting {

class WebModule
{
public:
    virtual ~WebModule() = default;

    // A session that requests share (connections, cookies), as a child of `parent`.
    virtual QObject *makeSession(QObject *parent) = 0;
    // Sends `request` through `session`; see WebClient::send.
    virtual QObject *send(QObject *session, const WebRequest &request, const QObject *context,
                          WebHandler done) = 0;
    virtual void abort(QObject *request) = 0;
    virtual void abandon(QObject *request) = 0;
};

} // namespace platform::remoting

#define WebModule_iid "org.pelliton.WebModule/1.0"
Q_DECLARE_INTERFACE(platform::remoting::WebModule, WebModule_iid)
