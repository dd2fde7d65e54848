/*
 * Turns each page operation into one XML-RPC call: the arguments go into a request in the
 * positional order of that method, and loadRequest() either sends it or keeps a lambda that runs
 * the same operation again after a connection attempt. The list given last to loadRequest() is
 * what that lambda reads back by index, so the two must change together.
 */
#include "core/webapis/wordpress/Pages.h"

#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

namespace webapis::wordpress {

// PARSE_PAGE_LIST and PARSE_PAGES hold the same name, so these replies become Page records just as
// those of getPages() do.
void Pages::getPageList()
{
    loadRequest(makeRequest(QStringLiteral("wp.getPageList"), {blogId(), username(), password()},
                            WPMethodGroupHelper::PARSE_PAGE_LIST, WPServiceEvent::GET_PAGE_LIST),
                [this](const QVariantList &) { getPageList(); }, {});
}

void Pages::getPages()
{
    loadRequest(makeRequest(QStringLiteral("wp.getPages"), {blogId(), username(), password()},
                            WPMethodGroupHelper::PARSE_PAGES, WPServiceEvent::GET_PAGES),
                [this](const QVariantList &) { getPages(); }, {});
}

// The page id stands second in the arguments, before the user name, whereas deletePage() puts it
// last.
void Pages::getPage(qint32 pageId)
{
    loadRequest(makeRequest(QStringLiteral("wp.getPage"), {blogId(), pageId, username(), password()},
                            WPMethodGroupHelper::PARSE_PAGE, WPServiceEvent::GET_PAGE),
                [this](const QVariantList &a) { getPage(a[0].toInt()); }, {pageId});
}

void Pages::newPage(const Page &page, bool publish)
{
    // The QVariant holds its own copy, since `page` may be gone when a waiting call is repeated.
    const QVariant record = QVariant::fromValue(page);
    loadRequest(makeRequest(QStringLiteral("wp.newPage"), {blogId(), username(), password(), record, publish},
                            WPMethodGroupHelper::NEW_PAGE, WPServiceEvent::NEW_PAGE),
                [this](const QVariantList &a) { newPage(a[0].value<Page>(), a[1].toBool()); },
                {record, publish});
}

// Announced under the new-page type, as the blog's clients expect.
void Pages::editPage(qint32 pageId, const Page &page, bool publish)
{
    const QVariant record = QVariant::fromValue(page);
    loadRequest(makeRequest(QStringLiteral("wp.editPage"),
                            {blogId(), pageId, username(), password(), record, publish},
                            WPMethodGroupHelper::NEW_PAGE, WPServiceEvent::NEW_PAGE),
                [this](const QVariantList &a) { editPage(a[0].toInt(), a[1].value<Page>(), a[2].toBool()); },
                {pageId, record, publish});
}

void Pages::deletePage(qint32 pageId)
{
    loadRequest(makeRequest(QStringLiteral("wp.deletePage"), {blogId(), username(), password(), pageId},
                            WPMethodGroupHelper::DELETE_PAGE, WPServiceEvent::DELETE_PAGE),
                [this](const QVariantList &a) { deletePage(a[0].toInt()); }, {pageId});
}

} // namespace webapis::wordpress
