#pragma once

#include "../xmlrpc/XmlRpcPeer.h"
#include "core/webapis/wordpress/WPService.h"
#include "model/WP_LoginObject.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace blogtest {

inline const QString USER = QStringLiteral("student");
inline const QString PASSWORD = QStringLiteral("pa55word");
inline const QString ADMIN = QStringLiteral("siteadmin");
inline const QString ADMIN_PASSWORD = QStringLiteral("Adm1nPa55");

// What the service announced, in order: "connected", or the login object of a
// "WPServiceEventGetUsersBlogs".
struct Announcement {
    bool connected = false;
    WP_LoginObject login;
};

// A blog service aimed at Python's XML-RPC server on loopback, with the administrator account set
// in the edition settings and every announcement recorded.
class BlogPeerTest : public ::testing::Test
{
protected:
    ~BlogPeerTest() override;

    void SetUp() override;
    // What chosen methods answer (see XmlRpcPeer); none by default.
    virtual QJsonObject replies() const { return {}; }

    // A service at `endpoint` (the peer's when empty), recorded from here on.
    webapis::wordpress::WPService &makeService(const QString &endpoint = QString());
    // Waits until `count` announcements have come (false when they did not within 10 s).
    bool waitForAnnouncements(int count);
    // The methods the peer saw, sorted.
    QStringList methodsSeen() const;
    // The peer's record of the one call to `method`; empty when there was not exactly one.
    QJsonArray paramsOf(const QString &method) const;

    std::unique_ptr<testsupport::XmlRpcPeer> peer;
    std::unique_ptr<webapis::wordpress::WPService> service;
    QList<Announcement> announced;
};

} // namespace blogtest
