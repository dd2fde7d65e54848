/*
 * A record of one id, text key and freely typed value, which visitFields() offers to a visitor
 * under the names that parseCustomField() looks for in a reply.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class CustomField : public WPStruct
{
public:
    qint32 id = 0;
    QString key;
    QVariant value;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::CustomField"); }
    void visitFields(FieldVisitor &v) override
    {
        v.integer("id", id);
        v.text("key", key);
        v.any("value", value);
    }
};

} // namespace webapis::wordpress

Q_DECLARE_METATYPE(webapis::wordpress::CustomField)
