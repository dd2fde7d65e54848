/*
 * Declares the post operations, each of which sends or queues a call and returns no result; the
 * two listing calls ask for 10 posts unless told otherwise.
 */
#pragma once

#include "core/webapis/wordpress/Post.h"
#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// The blog's posts.
class Posts : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Posts(WPService *service) : WPMethodGroup(service) {}

    void getPost(qint32 postId);
    void newPost(const Post &post, bool publish);
    void getRecentPosts(quint32 count = 10);
    void editPost(qint32 postId, const Post &post, bool publish);
    void getRecentPostTitles(quint32 count = 10);
};

} // namespace webapis::wordpress
