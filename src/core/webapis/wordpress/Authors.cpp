/*
 * Sends the author query with the blog id and login, plus a closure that makes the same call
 * again; it needs no saved arguments.
 */
#include "core/webapis/wordpress/Authors.h"

#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

namespace webapis::wordpress {

void Authors::getAuthors()
{
    loadRequest(makeRequest(QStringLiteral("wp.getAuthors"), {blogId(), username(), password()},
                            WPMethodGroupHelper::PARSE_AUTHORS, WPServiceEvent::GET_AUTHORS),
                [this](const QVariantList &) { getAuthors(); }, {});
}

} // namespace webapis::wordpress
