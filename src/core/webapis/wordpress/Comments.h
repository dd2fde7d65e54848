#pragma once

#include "core/webapis/wordpress/Comment.h"
#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// Comments on the blog's posts.
class Comments : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Comments(WPService *service) : WPMethodGroup(service) {}

    void newComment(qint32 postId, const Comment &comment);
    void editComment(qint32 commentId, const Comment &comment);
    void deleteComment(qint32 commentId);
    void getComment(qint32 commentId);
    // The filter struct sent holds `postId`, `status`, `offset` and `number`.
    void getComments(qint32 postId, const QString &status = QStringLiteral(""), qint32 offset = 0,
                     qint32 number = 10);
};

} // namespace webapis::wordpress
