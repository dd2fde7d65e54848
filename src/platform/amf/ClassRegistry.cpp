/*
 * Keeps two tables for the whole process, one from alias to entry and one from type id to alias,
 * so that a class can be found from either side. A lookup by type goes through its alias to the
 * entry.
 */
#include "platform/amf/Amf.h"

#include <map>

namespace platform::amf {

namespace {

// std::map keeps entry addresses stable while other entries come and go.
std::map<QString, ClassRegistry::Entry> &byAlias()
{
    static std::map<QString, ClassRegistry::Entry> entries;
    return entries;
}

std::map<int, QString> &aliasByType()
{
    static std::map<int, QString> aliases;
    return aliases;
}

} // namespace

void ClassRegistry::registerClass(const QString &alias, QMetaType type, ToMembers toMembers,
                                  FromMembers fromMembers)
{
    // Dropping the alias's old entry and the type's old alias keeps the tables one to one:
    // registering a type as "b" after "a" removes "a".
    unregisterClass(alias);
    if (const auto old = aliasByType().find(type.id()); old != aliasByType().end())
        unregisterClass(old->second);
    byAlias()[alias] = Entry{alias, type, std::move(toMembers), std::move(fromMembers)};
    aliasByType()[type.id()] = alias;
}

void ClassRegistry::unregisterClass(const QString &alias)
{
    const auto it = byAlias().find(alias);
    if (it == byAlias().end())
        return;
    // `alias` may be the very string erased here, as when registerClass passes `old->second`, so
    // nothing below reads it.
    aliasByType().erase(it->second.type.id());
    byAlias().erase(it);
}

const ClassRegistry::Entry *ClassRegistry::forAlias(const QString &alias)
{
    const auto it = byAlias().find(alias);
    return it == byAlias().end() ? nullptr : &it->second;
}

const ClassRegistry::Entry *ClassRegistry::forType(QMetaType type)
{
    const auto it = aliasByType().find(type.id());
    return it == aliasByType().end() ? nullptr : forAlias(it->second);
}

} // namespace platform::amf
