/*
 * Offers one query without parameters, as the blog id and login come from the base class.
 */
#pragma once

#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// The blog's authors.
class Authors : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Authors(WPService *service) : WPMethodGroup(service) {}

    void getAuthors();
};

} // namespace webapis::wordpress
