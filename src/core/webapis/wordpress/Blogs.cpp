#include "core/webapis/wordpress/Blogs.h"

#include "model/EditionSettings.h"

namespace webapis::wordpress {

// The administrator account is an edition setting; it travels only in the call's body.
void Blogs::getUsersBlogs()
{
    const QVariantList params{EditionSettings::string(QStringLiteral("blogAdminUsername")),
                              EditionSettings::string(QStringLiteral("blogAdminPassword")),
                              QStringLiteral("username_exists"), QVariantList{username()}};
    send(makeRequest(QStringLiteral("extapi.callWpMethod"), params, QString(), QString()));
}

} // namespace webapis::wordpress
