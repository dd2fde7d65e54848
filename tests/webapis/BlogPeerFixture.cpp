/*
 * Runs a blog service against a local XML-RPC server and records what passes on both sides. SetUp
 * starts the server and stores the administrator account; a test then calls makeService, starts an
 * operation and waits for announcements, which the service's listeners append to one list. The
 * server's record of calls is read separately, by method name.
 */
#include "BlogPeerFixture.h"

#include "../support/TestSupport.h"
#include "core/webapis/events/ServiceEvent.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"
#include "model/EditionSettings.h"

namespace blogtest {

using webapis::ServiceEvent;
using webapis::wordpress::WPService;
using webapis::wordpress::WPServiceEvent;

BlogPeerTest::~BlogPeerTest()
{
    // The service goes first because its listeners write to `announced`, which as the later member
    // would otherwise be destroyed before it.
    service.reset();
    EditionSettings::setValue(QStringLiteral("blogAdminUsername"), QString());
    EditionSettings::setValue(QStringLiteral("blogAdminPassword"), QString());
}

void BlogPeerTest::SetUp()
{
    // replies() is virtual, so it is asked here and not in a constructor, where a derived
    // fixture's override would not yet apply.
    peer = std::make_unique<testsupport::XmlRpcPeer>(replies());
    ASSERT_TRUE(peer->started()) << peer->problem().toStdString();
    EditionSettings::setValue(QStringLiteral("blogAdminUsername"), ADMIN);
    EditionSettings::setValue(QStringLiteral("blogAdminPassword"), ADMIN_PASSWORD);
}

WPService &BlogPeerTest::makeService(const QString &endpoint)
{
    service = std::make_unique<WPService>(endpoint.isEmpty() ? peer->endpoint() : endpoint, USER, PASSWORD);
    service->addEventListener(
        WPServiceEvent::GET_USERS_BLOGS, service.get(), [this](const platform::Event &e) {
            announced.append(Announcement{false, ServiceEvent::dataOf(e).value<WP_LoginObject>()});
        });
    service->addEventListener(WPServiceEvent::CONNECTED, service.get(), [this](const platform::Event &) {
        announced.append(Announcement{true, {}});
    });
    return *service;
}

bool BlogPeerTest::waitForAnnouncements(int count)
{
    return testsupport::waitFor([&] { return announced.size() >= count; }, 10000);
}

QStringList BlogPeerTest::methodsSeen() const
{
    QStringList methods;
    for (const QJsonValue &call : peer->calls())
        methods << call[QStringLiteral("method")].toString();
    // Sorted so that tests need not depend on the order in which calls arrived.
    methods.sort();
    return methods;
}

QJsonArray BlogPeerTest::paramsOf(const QString &method) const
{
    QJsonArray found;
    int count = 0;
    for (const QJsonValue &call : peer->calls()) {
        if (call[QStringLiteral("method")].toString() == method) {
            found = call[QStringLiteral("params")].toArray();
            ++count;
        }
    }
    return count == 1 ? found : QJsonArray();
}

} // namespace blogtest
