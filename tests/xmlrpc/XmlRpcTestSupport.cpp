/*
 * Turns a QVariant into one line of text that shows its type as well as its value. Scalars are
 * written directly, maps and lists call describe again for what they hold, and an XML-RPC fault is
 * recognised in the default branch.
 */
#include "XmlRpcTestSupport.h"

#include "platform/xmlrpc/XmlRpc.h"

#include <QStringList>

namespace testsupport {

std::string describe(const QVariant &value)
{
    // The switch is on the exact stored type, so 5 as an int gives "int 5", as a double "double
    // 5", and as a string "5" in quotes.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return "(invalid)";
    case QMetaType::Nullptr:
        return "nil";
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Int:
        return "int " + std::to_string(value.toInt());
    case QMetaType::Double:
        // 17 significant digits tell any two different doubles apart; 0.1 prints as
        // 0.10000000000000001.
        return "double " + QString::number(value.toDouble(), 'g', 17).toStdString();
    case QMetaType::QString:
        return '"' + value.toString().toStdString() + '"';
    case QMetaType::QByteArray:
        return "base64 " + value.toByteArray().toBase64().toStdString();
    case QMetaType::QDateTime:
        return "date " + value.toDateTime().toString(Qt::ISODate).toStdString();
    case QMetaType::QVariantMap: {
        std::string out = "{";
        const QVariantMap map = value.toMap();
        // A QVariantMap iterates in key order, so equal maps give equal text whatever order they
        // were filled in.
        for (auto it = map.begin(); it != map.end(); ++it)
            out += (it == map.begin() ? "" : ", ") + it.key().toStdString() + ": " + describe(it.value());
        return out + "}";
    }
    case QMetaType::QVariantList: {
        std::string out = "[";
        bool first = true;
        for (const QVariant &item : value.toList()) {
            out += (first ? "" : ", ") + describe(item);
            first = false;
        }
        return out + "]";
    }
    default:
        if (platform::xmlrpc::isFault(value)) {
            const auto fault = value.value<platform::xmlrpc::Fault>();
            return "fault " + std::to_string(fault.faultCode) + " " + fault.faultString.toStdString();
        }
        return std::string("(") + value.metaType().name() + ")";
    }
}

} // namespace testsupport
