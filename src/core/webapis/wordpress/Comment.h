/*
 * Holds one comment and hands its fields to a visitor: the date as a date, `comment_parent` as an
 * integer and the rest as text.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Comment : public WPStruct
{
public:
    // Invalid until set, as a default QDateTime is.
    QDateTime date_created_gmt;
    QString user_id;
    // The ids are text here, while the calls in Comments take comment and post ids as qint32, so a
    // caller has to convert.
    QString comment_id;
    QString parent;
    QString status;
    QString content;
    QString link;
    QString post_id;
    QString post_title;
    QString author;
    QString author_url;
    QString author_email;
    QString author_ip;
    // A field apart from the text `parent`, with its own key; neither follows the other.
    qint32 comment_parent = 0;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Comment"); }
    void visitFields(FieldVisitor &v) override
    {
        v.date("date_created_gmt", date_created_gmt);
        v.text("user_id", user_id);
        v.text("comment_id", comment_id);
        v.text("parent", parent);
        v.text("status", status);
        v.text("content", content);
        v.text("link", link);
        v.text("post_id", post_id);
        v.text("post_title", post_title);
        v.text("author", author);
        v.text("author_url", author_url);
        v.text("author_email", author_email);
        v.text("author_ip", author_ip);
        v.integer("comment_parent", comment_parent);
    }
};

} // namespace webapis::wordpress

Q_DECLARE_METATYPE(webapis::wordpress::Comment)
