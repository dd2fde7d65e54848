/*
 * Fetches the blog's tags with one XML-RPC call that has no arguments of its own, so the repeat
 * after a connection attempt gets an empty list.
 */
#include "core/webapis/wordpress/Tags.h"

#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

namespace webapis::wordpress {

void Tags::getTags()
{
    loadRequest(makeRequest(QStringLiteral("wp.getTags"), {blogId(), username(), password()},
                            WPMethodGroupHelper::PARSE_TAGS, WPServiceEvent::GET_TAGS),
                [this](const QVariantList &) { getTags(); }, {});
}

} // namespace webapis::wordpress
