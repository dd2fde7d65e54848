/*
 * Holds one blog and hands its fields to a visitor, choosing flag, text or integer by the member's
 * type.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Blog : public WPStruct
{
public:
    bool is_admin = false;
    QString url;
    qint32 blog_id = 0;
    QString blog_name;
    QString xmlrpc_url;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Blog"); }
    void visitFields(FieldVisitor &v) override
    {
        // The keys are plain strings, so renaming a member does not rename its key; the two are
        // kept alike by hand.
        v.flag("is_admin", is_admin);
        v.text("url", url);
        v.integer("blog_id", blog_id);
        v.text("blog_name", blog_name);
        v.text("xmlrpc_url", xmlrpc_url);
    }
};

} // namespace webapis::wordpress

Q_DECLARE_METATYPE(webapis::wordpress::Blog)
