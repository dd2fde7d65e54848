/*
 * A tag record whose fields visitFields() exposes under their own names.
 * WPMethodGroupHelper::parseTag() copies the reply members of the same names into a fresh one, so
 * a reply without `count` leaves it at 0.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Tag : public WPStruct
{
public:
    qint32 tag_id = 0;
    QString name;
    qint32 count = 0;
    QString slug;
    QString html_url;
    QString rss_url;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Tag"); }
    void visitFields(FieldVisitor &v) override
    {
        v.integer("tag_id", tag_id);
        v.text("name", name);
        v.integer("count", count);
        v.text("slug", slug);
        v.text("html_url", html_url);
        v.text("rss_url", rss_url);
    }
};

} // namespace webapis::wordpress

Q_DECLARE_METATYPE(webapis::wordpress::Tag)
