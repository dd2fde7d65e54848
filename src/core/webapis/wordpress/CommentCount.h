/*
 * Holds four comment totals, all 0 at first, and hands them to a visitor as integers.
 */
#pragma once

#include "core/webapis/wordpress/WPStruct.h"

namespace webapis::wordpress {

class CommentCount : public WPStruct
{
public:
    qint32 approved = 0;
    qint32 awaiting_moderation = 0;
    qint32 spam = 0;
    // Stored, not summed from the other three: setting `approved` to 2 leaves this at 0.
    qint32 total_comments = 0;

    QString qualifiedClassName() const override { return QStringLiteral("webapis::wordpress::CommentCount"); }
    void visitFields(FieldVisitor &v) override
    {
        v.integer("approved", approved);
        v.integer("awaiting_moderation", awaiting_moderation);
        v.integer("spam", spam);
        v.integer("total_comments", total_comments);
    }
};

} // namespace webapis::wordpress

Q_DECLARE_METATYPE(webapis::wordpress::CommentCount)
