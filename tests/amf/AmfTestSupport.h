#pragma once

#include "platform/amf/Amf.h"

#include <QDateTime>
#include <QMetaType>
#include <QVariant>

#include <string>

namespace amftest {

// A small typed record for the class-alias cases.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &a, const Point &b) { return a.x == b.x && a.y == b.y; }
};

// Nested typed records: a shelf holds a list of points, as a collection holds years of papers.
struct Shelf {
    QString name;
    QList<Point> points;
    friend bool operator==(const Shelf &a, const Shelf &b)
    {
        return a.name == b.name && a.points == b.points;
    }
};

// Registers "Point" and "Shelf" (idempotent).
void registerTestClasses();

// "0a 0b 01" -> bytes; spaces are ignored.
QByteArray hex(const char *text);

// Equal values of the same types all the way down (QVariant's own == converts numbers).
bool sameValue(const QVariant &a, const QVariant &b);

// Readable form for failure messages.
std::string describe(const QVariant &v);

} // namespace amftest

Q_DECLARE_METATYPE(amftest::Point)
Q_DECLARE_METATYPE(amftest::Shelf)
