#pragma once

#include <QDateTime>
#include <QVariant>

#include <string>

namespace testsupport {

// A value as readable text for failure messages: {a: 1, b: [x]}, types told apart.
std::string describe(const QVariant &value);

inline QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace testsupport
