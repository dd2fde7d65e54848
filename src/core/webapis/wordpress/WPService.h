#pragma once

#include "core/webapis/Service.h"

#include <QString>

namespace platform::remoting {
class WebClient;
}

namespace webapis::wordpress {

class Authors;
class Blogs;
class Categories;
class Comments;
class Pages;
class Posts;
class Tags;

// The client of a blog's XML-RPC interface: the site's base address, an account and a blog id,
// and seven groups of remote operations. Replies are announced on the service (see
// WPMethodGroup). The service counts as connected once its blog id is not 0.
class WPService : public Service
{
    Q_OBJECT
public:
    static inline const QString XML_RPC = QStringLiteral("xmlrpc.php");

    WPService(const QString &endpoint, const QString &username, const QString &password,
              QObject *parent = nullptr);
    ~WPService() override;

    QString username() const { return _username; }
    QString password() const { return _password; }
    qint32 blogId() const { return _blogId; }
    void setBlogId(qint32 blogId) { _blogId = blogId; }

    Blogs *blogs() const { return _blogs; }
    Posts *posts() const { return _posts; }
    Pages *pages() const { return _pages; }
    Tags *tags() const { return _tags; }
    Categories *categories() const { return _categories; }
    Comments *comments() const { return _comments; }
    Authors *authors() const { return _authors; }

    bool connecting() const { return _connecting; }
    bool connected() const { return _blogId != 0; }

    // Starts the user-name check unless the service is connected; its reply, whatever it is,
    // ends the attempt and is announced again as "WPServiceEventConnected".
    void connect();

    // The web client the calls share, and the time without HTTP data after which a call
    // fails (10 s).
    platform::remoting::WebClient *web() const { return _web; }
    int timeout() const { return _timeoutMs; }
    void setTimeout(int ms) { _timeoutMs = ms; }

private:
    QString _username;
    QString _password;
    qint32 _blogId = 0;
    bool _connecting = false;
    int _usersBlogsListener = 0;
    platform::remoting::WebClient *_web = nullptr;
    int _timeoutMs = 10000;

    Blogs *_blogs = nullptr;
    Posts *_posts = nullptr;
    Pages *_pages = nullptr;
    Tags *_tags = nullptr;
    Categories *_categories = nullptr;
    Comments *_comments = nullptr;
    Authors *_authors = nullptr;
};

} // namespace webapis::wordpress
