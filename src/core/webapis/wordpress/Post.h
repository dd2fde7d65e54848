/*
 * A blog post as plain fields, offered to a visitor by name and reference in visitFields().
 * Replies fill it through WPMethodGroupHelper::parsePost(), and Posts passes it as a call argument
 * when a post is made or edited.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Post : public WPStruct
{
public:
    // Text here, although Page keeps its `userid` as an integer.
    QString userid;
    QDateTime dateCreated;
    qint32 postid = 0;
    QString description;
    QString title;
    QString link;
    QString permaLink;
    QString mt_excerpt;
    QString mt_text_more;
    qint32 mt_allow_comments = 0;
    qint32 mt_allow_pings = 0;
    QString mt_convert_breaks;
    QString mt_keywords;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Post"); }
    void visitFields(FieldVisitor &v) override
    {
        v.text("userid", userid);
        v.date("dateCreated", dateCreated);
        v.integer("postid", postid);
        v.text("description", description);
        v.text("title", title);
        v.text("link", link);
        v.text("permaLink", permaLink);
        v.text("mt_excerpt", mt_excerpt);
        v.text("mt_text_more", mt_text_more);
        v.integer("mt_allow_comments", mt_allow_comments);
        v.integer("mt_allow_pings", mt_allow_pings);
        v.text("mt_convert_breaks", mt_convert_breaks);
        v.text("mt_keywords", mt_keywords);
    }
};

} // namespace webapis::wordpress

// Lets newPost() and editPost() carry a Post in a QVariant.
Q_DECLARE_METATYPE(webapis::wordpress::Post)
