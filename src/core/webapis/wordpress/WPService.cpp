/*
 * Creates the blog's method groups, holds the user name and password they send, and runs the
 * connection attempt: connect() asks for the user's blogs, and the resulting event is passed on as
 * CONNECTED, which sets waiting groups going again.
 */
#include "core/webapis/wordpress/WPService.h"

#include "core/webapis/events/ServiceEvent.h"
#include "core/webapis/wordpress/Authors.h"
#include "core/webapis/wordpress/Blogs.h"
#include "core/webapis/wordpress/Categories.h"
#include "core/webapis/wordpress/Comments.h"
#include "core/webapis/wordpress/Pages.h"
#include "core/webapis/wordpress/Posts.h"
#include "core/webapis/wordpress/Tags.h"
#include "core/webapis/wordpress/WPStruct.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"
#include "model/WP_LoginObject.h"
#include "platform/remoting/WebClient.h"

namespace webapis::wordpress {

WPService::WPService(const QString &endpoint, const QString &username, const QString &password,
                     QObject *parent)
    : Service(parent), _username(username), _password(password), _web(new platform::remoting::WebClient(this))
{
    qRegisterMetaType<WP_LoginObject>();
    registerRecordTypes();
    setEndpoint(endpoint);
    _blogs = new Blogs(this);
    _posts = new Posts(this);
    _pages = new Pages(this);
    _tags = new Tags(this);
    _categories = new Categories(this);
    _comments = new Comments(this);
    _authors = new Authors(this);
}

// The groups are QObject children of the service and are deleted by its base class.
WPService::~WPService() = default;

void WPService::connect()
{
    if (connected())
        return;
    _connecting = true;
    if (!_usersBlogsListener)
        _usersBlogsListener =
            addEventListener(WPServiceEvent::GET_USERS_BLOGS, this, [this](const platform::Event &e) {
                // Removed before CONNECTED goes out, because a repeated call that fails announces
                // this same event type and would otherwise run this handler again.
                removeEventListener(_usersBlogsListener);
                _usersBlogsListener = 0;
                _connecting = false;
                // Dispatched after a failed login as well, so listeners have to check connected()
                // themselves.
                dispatchEvent(WPServiceEvent(WPServiceEvent::CONNECTED, ServiceEvent::dataOf(e)));
            });
    _blogs->getUsersBlogs();
}

} // namespace webapis::wordpress
