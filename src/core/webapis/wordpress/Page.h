/*
 * A page as plain fields that visitFields() hands one by one to a visitor, by reference and under
 * the member's own name. WPMethodGroupHelper::parsePage() fills such a record from a reply, and
 * Pages sends one as a call argument.
 */
#pragma once

#include "core/webapis/wordpress/CustomField.h"
#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Page : public WPStruct
{
public:
    QDateTime dateCreated;
    qint32 userid = 0;
    qint32 page_id = 0;
    QString page_status;
    QString description;
    QString title;
    QString link;
    QString permaLink;
    // Unset until a value is assigned, which keeps a page without this member apart from one with
    // an empty list.
    std::optional<QVariantList> categories;
    QString excerpt;
    QString text_more;
    qint32 mt_allow_comments = 0;
    qint32 mt_allow_pings = 0;
    QString wp_slug;
    QString wp_password;
    QString wp_author;
    // The parent's id is text here, while page_id is an integer.
    QString wp_page_parent_id;
    QString wp_page_parent_title;
    QString wp_page_order;
    QString wp_author_id;
    QString wp_author_display_name;
    QDateTime date_created_gmt;
    // Unset in a fresh page; parsePage() sets it in each page it makes, to an empty list when the
    // reply has none.
    std::optional<QList<CustomField>> custom_fields;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Page"); }
    // A new field has to be added here too, as a visitor is shown no field that is not passed in
    // these calls.
    void visitFields(FieldVisitor &v) override
    {
        v.date("dateCreated", dateCreated);
        v.integer("userid", userid);
        v.integer("page_id", page_id);
        v.text("page_status", page_status);
        v.text("description", description);
        v.text("title", title);
        v.text("link", link);
        v.text("permaLink", permaLink);
        v.list("categories", categories);
        v.text("excerpt", excerpt);
        v.text("text_more", text_more);
        v.integer("mt_allow_comments", mt_allow_comments);
        v.integer("mt_allow_pings", mt_allow_pings);
        v.text("wp_slug", wp_slug);
        v.text("wp_password", wp_password);
        v.text("wp_author", wp_author);
        v.text("wp_page_parent_id", wp_page_parent_id);
        v.text("wp_page_parent_title", wp_page_parent_title);
        v.text("wp_page_order", wp_page_order);
        v.text("wp_author_id", wp_author_id);
        v.text("wp_author_display_name", wp_author_display_name);
        v.date("date_created_gmt", date_created_gmt);
        v.customFields("custom_fields", custom_fields);
    }
};

} // namespace webapis::wordpress

// Lets a Page travel in a QVariant, as the repeat arguments in Pages.cpp do.
Q_DECLARE_METATYPE(webapis::wordpress::Page)
