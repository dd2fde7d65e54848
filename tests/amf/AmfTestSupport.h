#pragma once

#include "platform/amf/Amf.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMetaType>
#include <QVariant>

#include <ostream>
#include <string>
#include <vector>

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

enum class Codec { Amf3, Amf0 };

// A hand-worked byte vector and the value it stands for.
struct Vector {
    const char *name;
    const char *bytes;
    QVariant value;
    // Our writer produces exactly these bytes (otherwise the row is read-only: a form other
    // writers use, or a value that reads back as another type).
    bool written;
    Codec codec = Codec::Amf3;
};

void PrintTo(const Vector &row, std::ostream *os);

// Test names from the rows' own names.
template <typename Row> std::string rowName(const testing::TestParamInfo<Row> &row)
{
    return row.param.name;
}

// The table of hand-worked vectors (rows instantiated per codec beside each codec's other tests).
class CodecVectors : public testing::TestWithParam<Vector>
{
protected:
    void SetUp() override { registerTestClasses(); }
};

// The rows of `rows` as AMF0 vectors.
std::vector<Vector> amf0(std::vector<Vector> rows);

// "0a 0b 01" -> bytes; spaces are ignored.
QByteArray hex(const char *text);

// Equal values of the same types all the way down (QVariant's own == converts numbers).
bool sameValue(const QVariant &a, const QVariant &b);

// Readable form for failure messages.
std::string describe(const QVariant &v);

} // namespace amftest

Q_DECLARE_METATYPE(amftest::Point)
Q_DECLARE_METATYPE(amftest::Shelf)
