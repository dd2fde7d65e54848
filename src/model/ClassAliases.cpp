/*
 * Teaches the AMF serialiser to turn four value types into named members and back. Each
 * registration pairs a writer, which lists the members under fixed names, with a reader that
 * builds a fresh object from a map. Lists travel as typed variants, so a collection holds years
 * and a year holds papers. The member names are the stored format: renaming one makes existing
 * files read back with that member unset or empty.
 */
#include "model/ClassAliases.h"

#include "model/CollectionOfBoardPapers.h"
#include "model/UserProfile.h"
#include "platform/amf/Amf.h"

using platform::amf::ClassRegistry;
using Members = ClassRegistry::Members;

namespace {

// An unset text is written as null and a null reads back as an unset text.
QVariant text(const QString &s)
{
    // An empty text that is not null passes as a string, so empty and unset stay distinct in the
    // written map.
    return s.isNull() ? QVariant::fromValue(nullptr) : QVariant(s);
}

QString textOf(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    // Only a real string is accepted: a number 5 under the key gives a null text, not "5", and so
    // does a missing key.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return QString();
}

template <typename T> QList<T> listOf(const QVariantMap &m, const QString &key)
{
    QList<T> out;
    // Elements of another type are left out and the rest keep their order; a missing key gives an
    // empty list.
    for (const QVariant &v : m.value(key).toList())
        if (v.metaType() == QMetaType::fromType<T>())
            out << v.value<T>();
    return out;
}

template <typename T> QVariantList variants(const QList<T> &list)
{
    QVariantList out;
    for (const T &item : list)
        out << QVariant::fromValue(item);
    return out;
}

} // namespace

void registerClassAliases()
{
    ClassRegistry::registerType<UserProfile>(
        QStringLiteral("UserProfile"),
        [](const UserProfile &p) {
            return Members{{QStringLiteral("email"), text(p.email())},
                           {QStringLiteral("username"), text(p.username())},
                           {QStringLiteral("registered"), p.registered()},
                           {QStringLiteral("firstName"), text(p.firstName())},
                           {QStringLiteral("lastName"), text(p.lastName())}};
        },
        [](const QVariantMap &m) {
            UserProfile p;
            p.setEmail(textOf(m, QStringLiteral("email")));
            p.setUsername(textOf(m, QStringLiteral("username")));
            // The type is checked first because toBool() alone would also turn a nonzero number or
            // a text such as "yes" into true.
            p.setRegistered(m.value(QStringLiteral("registered")).typeId() == QMetaType::Bool &&
                            m.value(QStringLiteral("registered")).toBool());
            p.setFirstName(textOf(m, QStringLiteral("firstName")));
            p.setLastName(textOf(m, QStringLiteral("lastName")));
            return p;
        });

    ClassRegistry::registerType<Paper>(
        QStringLiteral("Paper"),
        [](const Paper &p) {
            return Members{{QStringLiteral("url"), text(p.url())},
                           {QStringLiteral("title"), text(p.title())},
                           {QStringLiteral("section"), text(p.section())}};
        },
        [](const QVariantMap &m) {
            Paper p;
            p.setUrl(textOf(m, QStringLiteral("url")));
            p.setTitle(textOf(m, QStringLiteral("title")));
            p.setSection(textOf(m, QStringLiteral("section")));
            return p;
        });

    ClassRegistry::registerType<Year>(
        QStringLiteral("Year"),
        [](const Year &y) {
            // The leading underscore of "_papers" belongs to the stored name and has to match the
            // reader's key below.
            return Members{{QStringLiteral("theDate"), text(y.theDate())},
                           {QStringLiteral("_papers"), variants(y.papers())}};
        },
        [](const QVariantMap &m) {
            Year y;
            y.setTheDate(textOf(m, QStringLiteral("theDate")));
            for (const Paper &p : listOf<Paper>(m, QStringLiteral("_papers")))
                y.addPaper(p);
            return y;
        });

    ClassRegistry::registerType<CollectionOfBoardPapers>(
        QStringLiteral("CollectionOfBoardPapers"),
        [](const CollectionOfBoardPapers &c) {
            return Members{{QStringLiteral("board"), text(c.board())},
                           {QStringLiteral("papers"), variants(c.papers())}};
        },
        [](const QVariantMap &m) {
            CollectionOfBoardPapers c;
            c.setBoard(textOf(m, QStringLiteral("board")));
            c.setPapers(listOf<Year>(m, QStringLiteral("papers")));
            return c;
        });
}
