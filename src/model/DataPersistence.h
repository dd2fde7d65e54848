#pragma once

#include <QString>
#include <QVariantList>

// Named lists in the application's private storage, one file per name, each file one AMF 3
// object whose single member `value` is the list.
class DataPersistence
{
public:
    // Registers the typed records' class names with the serialiser (once per run).
    DataPersistence();

    // The elements stored under `name`; an empty list when nothing is stored, or when the file
    // is damaged or not in the stored-object form. Reading never creates a file.
    QVariantList readData(const QString &name) const;
    // Replaces whatever is stored under `name` with `list`, atomically. Returns false (and keeps
    // the old file) when the list cannot be written.
    bool saveData(const QVariantList &list, const QString &name) const;
};
