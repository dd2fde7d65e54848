/*
 * Names the blog service's events as text constants and adds neither state nor behaviour to
 * ServiceEvent, whose constructors it inherits. A WPServiceRequest only stores such a type as its
 * eventType(); when its call ends it dispatches ServiceEvent::COMPLETE instead. Listeners depend
 * on the text of these strings, so changing one breaks code that spells it out.
 */
#pragma once

#include "core/webapis/events/ServiceEvent.h"

namespace webapis::wordpress {

// The blog service's event types. The client dispatches only CONNECTED and GET_USERS_BLOGS; the
// others are the types its requests carry.
class WPServiceEvent : public ServiceEvent
{
public:
    using ServiceEvent::ServiceEvent;

    // Tells that the connection attempt is over, not that it succeeded; WPService::connected()
    // answers that, by a blog id other than 0.
    static inline const QString CONNECTED = QStringLiteral("WPServiceEventConnected");
    static inline const QString GET_USERS_BLOGS = QStringLiteral("WPServiceEventGetUsersBlogs");
    static inline const QString GET_PAGE_LIST = QStringLiteral("WPServiceEventGetPageList");
    static inline const QString GET_PAGES = QStringLiteral("WPServiceEventGetPages");
    // This text is also the beginning of the GET_PAGES and GET_PAGE_LIST strings, so types have to
    // be compared whole and not by prefix. The same holds for GET_COMMENT and GET_COMMENTS.
    static inline const QString GET_PAGE = QStringLiteral("WPServiceEventGetPage");
    static inline const QString DELETE_PAGE = QStringLiteral("WPServiceEventDeletePage");
    static inline const QString NEW_PAGE = QStringLiteral("WPServiceEventNewPage");
    static inline const QString GET_RECENT_POSTS = QStringLiteral("WPServiceEventGetRecentPosts");
    static inline const QString GET_RECENT_POST_TITLES = QStringLiteral("WPServiceEventGetRecentPostTitles");
    // This type string does not follow its constant's name; listeners use the string as it is.
    static inline const QString GET_POST_CATEGORIES = QStringLiteral("WPServiceEventGetRecentPostCategories");
    // Has no "Recent" in its text, unlike its getting counterpart, so neither string can be formed
    // from the other by swapping Get and Set.
    static inline const QString SET_POST_CATEGORIES = QStringLiteral("WPServiceEventSetPostCategories");
    static inline const QString EDIT_POST = QStringLiteral("WPServiceEventEditPost");
    static inline const QString GET_POST = QStringLiteral("WPServiceEventGetPost");
    static inline const QString NEW_POST = QStringLiteral("WPServiceEventNewPost");
    static inline const QString GET_CATEGORIES = QStringLiteral("WPServiceEventGetCategories");
    static inline const QString NEW_CATEGORY = QStringLiteral("WPServiceEventNewCategory");
    static inline const QString DELETE_CATEGORY = QStringLiteral("WPServiceEventDeleteCategory");
    static inline const QString SUGGEST_CATEGORIES = QStringLiteral("WPServiceEventSuggestCategories");
    static inline const QString GET_TAGS = QStringLiteral("WPServiceEventGetTags");
    static inline const QString GET_COMMENTS = QStringLiteral("WPServiceEventGetComments");
    static inline const QString GET_COMMENT = QStringLiteral("WPServiceEventGetComment");
    static inline const QString EDIT_COMMENT = QStringLiteral("WPServiceEventEditComment");
    static inline const QString DELETE_COMMENT = QStringLiteral("WPServiceEventDeleteComment");
    static inline const QString NEW_COMMENT = QStringLiteral("WPServiceEventNewComment");
    static inline const QString GET_AUTHORS = QStringLiteral("WPServiceEventGetAuthors");
};

} // namespace webapis::wordpress
