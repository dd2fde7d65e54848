#pragma once

#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// The user-name check made with the site's administrator account.
class Blogs : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Blogs(WPService *service) : WPMethodGroup(service) {}

    void getUsersBlogs();
};

} // namespace webapis::wordpress
