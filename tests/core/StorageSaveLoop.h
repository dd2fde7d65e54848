#pragma once

#include <QString>
#include <QVariantList>

// The two lists of the storage kill test, big enough that a save takes a while, so that the kill
// often lands inside one.
inline QVariantList saveLoopList(const QString &tag)
{
    QVariantList list;
    for (int i = 0; i < 20000; ++i)
        list << tag + QString::number(i);
    return list;
}
