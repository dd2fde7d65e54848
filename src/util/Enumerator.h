#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// An object whose declared public fields can be walked by name.
class Enumerable
{
public:
    virtual ~Enumerable() = default;
    // The class's name with its namespaces, the key of its stored field list.
    virtual QString qualifiedClassName() const = 0;
    // The declared public fields, inherited ones included, in declaration order.
    virtual QStringList declaredFieldNames() const = 0;
};

// Walks the names of an object's declared public fields, sorted by character code (upper-case
// letters before "_", "_" before lower-case letters). Each class's sorted list is made on its
// first use and kept for the run.
class Enumerator
{
public:
    static Enumerator create(const Enumerable &object);

    // The next name; nothing once every name has been given.
    std::optional<QString> next();

    const Enumerable *target() const { return _target; }
    const QStringList &keys() const { return _keys; }
    int index() const { return _index; }

    // Qualified class name -> its sorted field names.
    static const QHash<QString, QStringList> &descriptions() { return store(); }

private:
    Enumerator(const Enumerable *target, QStringList keys) : _target(target), _keys(std::move(keys)) {}
    static QHash<QString, QStringList> &store();

    const Enumerable *_target = nullptr;
    QStringList _keys;
    int _index = 0;
};
