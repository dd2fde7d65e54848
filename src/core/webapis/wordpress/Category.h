/*
 * Holds one category and hands its fields to a visitor by key.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Category : public WPStruct
{
public:
    QString htmlUrl;
    QString description;
    QString rssUrl;
    // Both ids start at 0, so a fresh record carries 0 for them until they are set.
    qint32 categoryId = 0;
    qint32 parentId = 0;
    // Separate from `name` below: each has its own key, and setting one leaves the other as it
    // was.
    QString categoryName;
    QString slug;
    QString name;
    bool isPrimary = false;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Category"); }
    void visitFields(FieldVisitor &v) override
    {
        v.text("htmlUrl", htmlUrl);
        v.text("description", description);
        v.text("rssUrl", rssUrl);
        v.integer("categoryId", categoryId);
        v.integer("parentId", parentId);
        v.text("categoryName", categoryName);
        v.text("slug", slug);
        v.text("name", name);
        v.flag("isPrimary", isPrimary);
    }
};

} // namespace webapis::wordpress

// Needed by newCategory(), which carries the record in a QVariant.
Q_DECLARE_METATYPE(webapis::wordpress::Category)
