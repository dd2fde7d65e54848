/*
 * Declares the page operations, which return nothing: a call is sent or kept waiting, and its
 * outcome arrives as an event dispatched by the service.
 */
#pragma once

#include "core/webapis/wordpress/Page.h"
#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// The blog's pages.
class Pages : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Pages(WPService *service) : WPMethodGroup(service) {}

    void getPageList();
    void getPages();
    void getPage(qint32 pageId);
    void newPage(const Page &page, bool publish);
    void editPage(qint32 pageId, const Page &page, bool publish);
    void deletePage(qint32 pageId);
};

} // namespace webapis::wordpress
