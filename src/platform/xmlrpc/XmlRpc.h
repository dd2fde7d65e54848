#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace platform::xmlrpc {

// The decoded value of a fault response. Its `name` is "Error", which is how a caller tells a
// fault from a result.
struct Fault {
    int faultCode = 0;
    QString faultString;

    QString name() const { return QStringLiteral("Error"); }
    bool operator==(const Fault &) const = default;
};

// Values on the wire and in memory:
//   int, i4           qint32 (int)
//   boolean           bool
//   string (or none)  QString
//   double            double (finite only)
//   dateTime.iso8601  QDateTime in UTC: a time written without a zone is read as UTC, one with a
//                     zone is converted; a time sent is converted to UTC and written without one
//   base64            QByteArray
//   struct            QVariantMap (a QVariantHash, and any type with a registered conversion to
//                     QVariantMap, is sent the same way)
//   array             QVariantList (a QStringList is sent the same way)
//   nil               QVariant holding std::nullptr_t (an invalid QVariant is sent the same way)

// A dateTime.iso8601 text ("19980717T14:08:55", "1998-07-17T14:08:55Z", "19980717T140855+0100"...)
// as a UTC time: fractions of a second are dropped, a zone is converted; nothing for other texts
// and for times outside the years 1 to 9999.
std::optional<QDateTime> readDateTime(const QString &text);

// Whether `value` is the decoded value of a fault response.
inline bool isFault(const QVariant &value);

struct EncodeResult {
    QByteArray bytes;
    QString error; // empty when the call could be written
    bool ok() const { return error.isEmpty(); }
};

// A <methodCall> document in UTF-8. Values with no XML-RPC form (integers beyond 32 bits, NaN or
// infinity, text holding characters that XML cannot carry, other types) are an error.
EncodeResult encodeCall(const QString &methodName, const QVariantList &params);

struct Response {
    enum Kind { Result, FaultReply, Malformed };
    Kind kind = Malformed;
    QVariant value; // Result: the value; FaultReply: a Fault
    QString error;  // Malformed: why, without the body's content
};

// Reads a <methodResponse> body (UTF-8 unless a byte-order mark or the XML declaration names
// another encoding that Qt reads: UTF-16, UTF-32, ISO-8859-1): one parameter, or a fault whose struct carries
// `faultCode` and `faultString`. Anything else, including a document type declaration and nesting
// deeper than `MaxDepth` elements, is Malformed. Never throws.
inline constexpr int MaxDepth = 200;
Response decodeResponse(QByteArrayView body);
// The same, reading a UTF-8 body in its own bytes, which it changes: the body is not copied when
// the caller hands over its only reference (std::move).
Response decodeResponseInPlace(QByteArray body);

} // namespace platform::xmlrpc

Q_DECLARE_METATYPE(platform::xmlrpc::Fault)

inline bool platform::xmlrpc::isFault(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Fault>();
}
