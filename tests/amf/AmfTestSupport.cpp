/*
 * Gives the codec tests their sample classes, hex input, strict comparison and failure text.
 * registerTestClasses teaches the registry to turn Point and Shelf into named members and back,
 * and has to run before such values are encoded or decoded as typed objects. sameValue and
 * describe both walk nested lists and maps by calling themselves, so a mismatch deep inside is
 * found and can be printed.
 */
#include "AmfTestSupport.h"

#include <QStringList>

namespace amftest {

using platform::amf::ClassRegistry;

void registerTestClasses()
{
    ClassRegistry::registerType<Point>(
        QStringLiteral("Point"),
        [](const Point &p) {
            // The order of these members is the order of the sealed names in the expected bytes: x
            // first, then y.
            return ClassRegistry::Members{{QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y}};
        },
        [](const QVariantMap &m) {
            return Point{m.value(QStringLiteral("x")).toInt(), m.value(QStringLiteral("y")).toInt()};
        });
    ClassRegistry::registerType<Shelf>(
        QStringLiteral("Shelf"),
        [](const Shelf &s) {
            // The list is built anew on each call, so its storage lasts no longer than the members
            // returned here.
            QVariantList points;
            for (const Point &p : s.points)
                points.append(QVariant::fromValue(p));
            return ClassRegistry::Members{{QStringLiteral("name"), s.name},
                                          {QStringLiteral("points"), points}};
        },
        [](const QVariantMap &m) {
            Shelf s;
            s.name = m.value(QStringLiteral("name")).toString();
            const QVariantList points = m.value(QStringLiteral("points")).toList();
            for (const QVariant &p : points) {
                // An element of another type, such as a map read for an unregistered alias, is
                // left out instead of becoming a Point of zeros.
                if (p.metaType() == QMetaType::fromType<Point>())
                    s.points.append(p.value<Point>());
            }
            return s;
        });
}

void PrintTo(const Vector &row, std::ostream *os)
{
    *os << row.name;
}

std::vector<Vector> amf0(std::vector<Vector> rows)
{
    for (Vector &row : rows)
        row.codec = Codec::Amf0;
    return rows;
}

QByteArray hex(const char *text)
{
    // The text must consist of whole hex pairs: fromHex skips other characters without an error.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    // Types come first, so int 1 and double 1.0 differ here although QVariant's == calls them
    // equal.
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QVariantList: {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!sameValue(la[i], lb[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        // With equal key lists, each lookup in mb below finds a real member.
        if (ma.keys() != mb.keys())
            return false;
        for (auto it = ma.cbegin(); it != ma.cend(); ++it) {
            if (!sameValue(it.value(), mb.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::QDateTime:
        // Two invalid dates are equal whatever their spec, which the NaN date row needs.
        return a.toDateTime() == b.toDateTime() && a.toDateTime().isValid() == b.toDateTime().isValid() &&
               (!a.toDateTime().isValid() || a.toDateTime().timeSpec() == b.toDateTime().timeSpec());
    case QMetaType::Double: {
        const double da = a.toDouble(), db = b.toDouble();
        // NaN is the one value unequal to itself, so two NaNs count as the same.
        return da == db || (da != da && db != db);
    }
    default:
        return a == b;
    }
}

std::string describe(const QVariant &v)
{
    // Must come before typeName(), which gives a null pointer for an invalid variant.
    if (!v.isValid())
        return "undefined";
    const std::string type = v.typeName();
    switch (v.metaType().id()) {
    case QMetaType::Nullptr:
        return "null";
    case QMetaType::QVariantList: {
        std::string s = "[";
        for (const QVariant &e : v.toList())
            s += describe(e) + ",";
        return s + "]";
    }
    case QMetaType::QVariantMap: {
        std::string s = "{";
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            s += it.key().toStdString() + ":" + describe(it.value()) + ",";
        return s + "}";
    }
    case QMetaType::QDateTime:
        return "date(" + v.toDateTime().toString(Qt::ISODateWithMs).toStdString() + ")";
    case QMetaType::QByteArray:
        return "bytes(" + v.toByteArray().toHex().toStdString() + ")";
    default:
        break;
    }
    // These types get their ids at run time, so they cannot be case labels above.
    if (v.metaType() == QMetaType::fromType<Point>())
        return "Point(" + std::to_string(v.value<Point>().x) + "," + std::to_string(v.value<Point>().y) + ")";
    if (v.metaType() == QMetaType::fromType<Shelf>())
        return "Shelf(" + v.value<Shelf>().name.toStdString() + "," +
               std::to_string(v.value<Shelf>().points.size()) + " points)";
    return type + "(" + v.toString().toStdString() + ")";
}

} // namespace amftest
