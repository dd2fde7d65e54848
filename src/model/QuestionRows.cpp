#include "model/QuestionRows.h"

#include <QVariantMap>

namespace {

bool isText(const QVariant &v)
{
    // Tests the stored type, not whether it converts: the number 5 fails, an empty text passes,
    // and a missing member fails as an invalid value.
    return v.typeId() == QMetaType::QString;
}

bool isQuestionRecord(const QVariant &row)
{
    if (row.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap record = row.toMap();
    return isText(record.value(QStringLiteral("QUESTION"))) && isText(record.value(QStringLiteral("ANSWER")));
}

bool isSectionRecord(const QVariant &row)
{
    if (row.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant key = row.toMap().value(QStringLiteral("SECTION"));
    return isText(key) && !key.toString().isEmpty();
}

std::optional<QVariantList> rowsOf(const QVariant &reply, bool (*keep)(const QVariant &))
{
    if (reply.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList rows = reply.toList();
    QVariantList kept;
    kept.reserve(rows.size());
    for (const QVariant &row : rows)
        if (keep(row))
            kept << row;
    if (kept.isEmpty() && !rows.isEmpty())
        return std::nullopt;
    return kept;
}

} // namespace

std::optional<QVariantList> questionRowsOf(const QVariant &reply)
{
    return rowsOf(reply, isQuestionRecord);
}

std::optional<QVariantList> sectionRowsOf(const QVariant &reply)
{
    return rowsOf(reply, isSectionRecord);
}
