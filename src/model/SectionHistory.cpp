#include "model/SectionHistory.h"

#include <QVariantMap>

#include <cmath>

namespace {

// A stored number: whole or real, and finite. Texts, lists and the like are not numbers.
bool isStoredNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(v.toDouble());
    default:
        return false;
    }
}

} // namespace

QVariantList attemptsOf(const QVariantList &stored)
{
    // Only a list is a collection: converting anything else to one (a text becomes its characters)
    // would make records of nothing and a file that cannot be written back.
    if (stored.isEmpty() || stored.first().typeId() != QMetaType::QVariantList)
        return {};
    QVariantList attempts;
    for (const QVariant &row : stored.first().toList()) {
        if (row.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap record = row.toMap();
        const QVariant attempt = record.value(QStringLiteral("Attempt"));
        const QVariant score = record.value(QStringLiteral("Score"));
        // The two members alone, so that what is saved back is always a collection of attempts.
        if (isStoredNumber(attempt) && isStoredNumber(score))
            attempts << QVariantMap{{QStringLiteral("Attempt"), attempt}, {QStringLiteral("Score"), score}};
    }
    return attempts;
}
