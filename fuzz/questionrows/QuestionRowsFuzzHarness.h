#pragma once

// One fuzz input as a questions reply and as a sections reply: AMF3 bytes decoded, then the row
// filters that decide what reaches the screens and the caches. Shared by the libFuzzer target and
// the corpus replay in the test suite.

#include "model/QuestionRows.h"
#include "platform/amf/Amf.h"

#include <QVariantMap>

namespace questionrowsfuzz {

inline bool isTextField(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).typeId() == QMetaType::QString;
}

inline bool isQuestionRow(const QVariant &row)
{
    return row.typeId() == QMetaType::QVariantMap && isTextField(row.toMap(), "QUESTION") &&
           isTextField(row.toMap(), "ANSWER");
}

inline bool isSectionRow(const QVariant &row)
{
    return row.typeId() == QMetaType::QVariantMap && isTextField(row.toMap(), "SECTION") &&
           !row.toMap().value(QStringLiteral("SECTION")).toString().isEmpty();
}

// False when the kept rows break the filter's promise: rows it accepts only, in reply order, and
// nothing at all only for a reply that is not a list or that has rows but none to keep.
inline bool holds(const QVariant &reply, const std::optional<QVariantList> &rows,
                  bool (*accepts)(const QVariant &))
{
    if (reply.typeId() != QMetaType::QVariantList)
        return !rows;
    const QVariantList all = reply.toList();
    if (!rows)
        return !all.isEmpty();
    if (rows->isEmpty() != all.isEmpty())
        return false;
    qsizetype from = 0;
    for (const QVariant &row : *rows) {
        if (!accepts(row))
            return false;
        while (from < all.size() && all[from] != row)
            ++from;
        if (from == all.size())
            return false;
        ++from;
    }
    return true;
}

// False when an invariant broke.
inline bool runOne(QByteArrayView bytes)
{
    const platform::amf::DecodeResult decoded = platform::amf::decodeAmf3(bytes);
    if (!decoded.ok())
        return true;
    return holds(decoded.value, questionRowsOf(decoded.value), isQuestionRow) &&
           holds(decoded.value, sectionRowsOf(decoded.value), isSectionRow);
}

} // namespace questionrowsfuzz
