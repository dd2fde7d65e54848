/*
 * Hands out an object's field names one by one from a sorted list that is cached under its class
 * name.
 */
#include "util/Enumerator.h"

#include <algorithm>

QHash<QString, QStringList> &Enumerator::store()
{
    static QHash<QString, QStringList> descriptions;
    return descriptions;
}

Enumerator Enumerator::create(const Enumerable &object)
{
    const QString name = object.qualifiedClassName();
    auto found = store().constFind(name);
    if (found == store().constEnd()) {
        QStringList names = object.declaredFieldNames();
        // QString's < compares UTF-16 code units, which is character-code order.
        std::sort(names.begin(), names.end());
        found = store().insert(name, names);
    }
    // Only the object's address is kept, so the object must outlive any use of target().
    return Enumerator(&object, *found);
}

std::optional<QString> Enumerator::next()
{
    if (_index >= _keys.size())
        return std::nullopt;
    return _keys[_index++];
}
