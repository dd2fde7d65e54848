#include "core/webapis/ServiceRequest.h"

#include "core/webapis/events/ServiceEvent.h"
#include "platform/remoting/SafeRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace webapis {

ServiceRequest::ServiceRequest(QString method, QObject *parent)
    : platform::EventDispatcher(parent), _network(new QNetworkAccessManager(this)), _method(std::move(method))
{}

void ServiceRequest::load()
{
    QNetworkReply *reply = platform::remoting::getSafe(
        *_network, platform::remoting::makeSafeRequest(QUrl(_method, QUrl::StrictMode), TimeoutMs));
    const QVariant loader = QVariant::fromValue(static_cast<QObject *>(reply));
    dispatchEvent(ServiceEvent(ServiceEvent::LOAD, loader));
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, loader] {
        reply->deleteLater();
        _data = reply->error() == QNetworkReply::NoError ? QVariant(QString::fromUtf8(reply->readAll()))
                                                         : QVariant();
        dispatchEvent(ServiceEvent(ServiceEvent::COMPLETE, loader));
    });
}

} // namespace webapis
