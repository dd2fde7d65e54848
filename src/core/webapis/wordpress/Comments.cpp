/*
 * Each method pairs a remote call with a parse-function name and an event type and passes it to
 * loadRequest(). The closure beside it repeats the call from a saved argument list, read by
 * position, so the list and the indexes must change together. Blog id and login are looked up
 * again on a repeat.
 */
#include "core/webapis/wordpress/Comments.h"

#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

namespace webapis::wordpress {

void Comments::newComment(qint32 postId, const Comment &comment)
{
    // The box lets the record sit in the parameter list and in the saved arguments;
    // value<Comment>() relies on the metatype declared in Comment.h.
    const QVariant record = QVariant::fromValue(comment);
    loadRequest(
        makeRequest(QStringLiteral("wp.newComment"), {blogId(), username(), password(), postId, record},
                    WPMethodGroupHelper::NEW_COMMENT, WPServiceEvent::NEW_COMMENT),
        [this](const QVariantList &a) { newComment(a[0].toInt(), a[1].value<Comment>()); }, {postId, record});
}

void Comments::editComment(qint32 commentId, const Comment &comment)
{
    // The comment to change is named by `commentId` alone; the record's own `comment_id` is not
    // consulted here.
    const QVariant record = QVariant::fromValue(comment);
    loadRequest(makeRequest(QStringLiteral("wp.editComment"),
                            {blogId(), username(), password(), commentId, record},
                            WPMethodGroupHelper::EDIT_COMMENT, WPServiceEvent::EDIT_COMMENT),
                [this](const QVariantList &a) { editComment(a[0].toInt(), a[1].value<Comment>()); },
                {commentId, record});
}

void Comments::deleteComment(qint32 commentId)
{
    loadRequest(makeRequest(QStringLiteral("wp.deleteComment"), {blogId(), username(), password(), commentId},
                            WPMethodGroupHelper::DELETE_COMMENT, WPServiceEvent::DELETE_COMMENT),
                [this](const QVariantList &a) { deleteComment(a[0].toInt()); }, {commentId});
}

void Comments::getComment(qint32 commentId)
{
    loadRequest(makeRequest(QStringLiteral("wp.getComment"), {blogId(), username(), password(), commentId},
                            WPMethodGroupHelper::PARSE_COMMENT, WPServiceEvent::GET_COMMENT),
                [this](const QVariantList &a) { getComment(a[0].toInt()); }, {commentId});
}

void Comments::getComments(qint32 postId, const QString &status, qint32 offset, qint32 number)
{
    // The four values travel as one map after the login, but are saved singly for a repeat. Its
    // keys are part of the remote call, so they don't follow a renamed parameter.
    const QVariantMap filter{{QStringLiteral("postId"), postId},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("offset"), offset},
                             {QStringLiteral("number"), number}};
    loadRequest(makeRequest(QStringLiteral("wp.getComments"), {blogId(), username(), password(), filter},
                            WPMethodGroupHelper::PARSE_COMMENTS, WPServiceEvent::GET_COMMENTS),
                [this](const QVariantList &a) {
                    // Order matters, as offset and number are both integers and a swap would still
                    // compile: {7, "x", 0, 10} must come back as post 7, status "x", offset 0,
                    // number 10.
                    getComments(a[0].toInt(), a[1].toString(), a[2].toInt(), a[3].toInt());
                },
                {postId, status, offset, number});
}

} // namespace webapis::wordpress
