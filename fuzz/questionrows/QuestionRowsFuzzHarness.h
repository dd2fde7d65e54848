#pragma once

// One fuzz input as a questions reply: AMF3 bytes decoded, then the row filter that decides what
// reaches the screen and the cache. Shared by the libFuzzer target and the corpus replay in the
// test suite.

#include "model/QuestionRows.h"
#include "platform/amf/Amf.h"

#include <QVariantMap>

namespace questionrowsfuzz {

inline bool isTextField(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).typeId() == QMetaType::QString;
}

// False when an invariant broke.
inline bool runOne(QByteArrayView bytes)
{
    const platform::amf::DecodeResult decoded = platform::amf::decodeAmf3(bytes);
    if (!decoded.ok())
        return true;
    const std::optional<QVariantList> rows = questionRowsOf(decoded.value);
    if (decoded.value.typeId() != QMetaType::QVariantList)
        return !rows;
    const QVariantList all = decoded.value.toList();
    if (!rows)
        return !all.isEmpty();
    // The kept rows are question records, in reply order, and only an empty reply keeps none.
    if (rows->isEmpty() != all.isEmpty())
        return false;
    qsizetype from = 0;
    for (const QVariant &row : *rows) {
        if (row.typeId() != QMetaType::QVariantMap || !isTextField(row.toMap(), "QUESTION") ||
            !isTextField(row.toMap(), "ANSWER"))
            return false;
        while (from < all.size() && all[from] != row)
            ++from;
        if (from == all.size())
            return false;
        ++from;
    }
    return true;
}

} // namespace questionrowsfuzz
