/*
 * Holds one author and hands each field to a visitor under a key spelled like the member.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class Author : public WPStruct
{
public:
    qint32 user_id = 0;
    QString user_login;
    QString display_name;
    QString user_email;
    QString meta_value;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::Author"); }
    void visitFields(FieldVisitor &v) override
    {
        // A field added to the class needs a line here too, or visitors never see it.
        v.integer("user_id", user_id);
        v.text("user_login", user_login);
        v.text("display_name", display_name);
        v.text("user_email", user_email);
        v.text("meta_value", meta_value);
    }
};

} // namespace webapis::wordpress

// Lets an Author be stored in a QVariant and taken out with value<Author>().
Q_DECLARE_METATYPE(webapis::wordpress::Author)
