/*
 * Declares the one tag operation, whose outcome is announced by the service as an event.
 */
#pragma once

#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// The blog's tags.
class Tags : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Tags(WPService *service) : WPMethodGroup(service) {}

    void getTags();
};

} // namespace webapis::wordpress
