/*
 * Sends the post operations through the metaWeblog and mt methods of the blog's XML-RPC interface.
 * Each builds a request with the current credentials and gives loadRequest() a lambda that calls
 * the same operation again, reading its arguments by index from the list beside it.
 */
#include "core/webapis/wordpress/Posts.h"

#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

namespace webapis::wordpress {

// Takes no blog id: this method's arguments begin with the post id, as do those of editPost().
void Posts::getPost(qint32 postId)
{
    loadRequest(makeRequest(QStringLiteral("metaWeblog.getPost"), {postId, username(), password()},
                            WPMethodGroupHelper::PARSE_POST, WPServiceEvent::GET_POST),
                [this](const QVariantList &a) { getPost(a[0].toInt()); }, {postId});
}

void Posts::newPost(const Post &post, bool publish)
{
    // Copied into a QVariant, because the caller's post need not outlive a wait for the
    // connection.
    const QVariant record = QVariant::fromValue(post);
    loadRequest(
        makeRequest(QStringLiteral("metaWeblog.newPost"), {blogId(), username(), password(), record, publish},
                    WPMethodGroupHelper::NEW_POST, WPServiceEvent::NEW_POST),
        [this](const QVariantList &a) { newPost(a[0].value<Post>(), a[1].toBool()); }, {record, publish});
}

void Posts::getRecentPosts(quint32 count)
{
    loadRequest(makeRequest(QStringLiteral("metaWeblog.getRecentPosts"),
                            {blogId(), username(), password(), count},
                            WPMethodGroupHelper::PARSE_RECENT_POSTS, WPServiceEvent::GET_RECENT_POSTS),
                [this](const QVariantList &a) { getRecentPosts(a[0].toUInt()); }, {count});
}

void Posts::editPost(qint32 postId, const Post &post, bool publish)
{
    const QVariant record = QVariant::fromValue(post);
    loadRequest(makeRequest(QStringLiteral("metaWeblog.editPost"),
                            {postId, username(), password(), record, publish}, WPMethodGroupHelper::EDIT_POST,
                            WPServiceEvent::EDIT_POST),
                [this](const QVariantList &a) { editPost(a[0].toInt(), a[1].value<Post>(), a[2].toBool()); },
                {postId, record, publish});
}

// The replies become full Post records through the same parser as getRecentPosts(); members a
// title reply leaves out keep their fresh values, such as 0 for `mt_allow_pings`.
void Posts::getRecentPostTitles(quint32 count)
{
    loadRequest(
        makeRequest(QStringLiteral("mt.getRecentPostTitles"), {blogId(), username(), password(), count},
                    WPMethodGroupHelper::PARSE_RECENT_POST_TITLES, WPServiceEvent::GET_RECENT_POST_TITLES),
        [this](const QVariantList &a) { getRecentPostTitles(a[0].toUInt()); }, {count});
}

} // namespace webapis::wordpress
