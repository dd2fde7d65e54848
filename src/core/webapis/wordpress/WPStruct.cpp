/*
 * Reads, writes and prints blog records by field name through visitors, and converts loosely typed
 * reply values to field types. A record's visitFields() shows its fields to a visitor, which acts
 * on the one whose name it was given; NameLister gathers the names instead. getPropertyData() and
 * getDump() make a fresh FieldReader pass for each name, while assign() goes the other way with a
 * FieldWriter, whose conversions refuse a value rather than guess. registerRecordTypes() has to
 * run before a record held in a QVariant can be turned into its map.
 */
#include "core/webapis/wordpress/WPStruct.h"

#include "core/webapis/wordpress/Author.h"
#include "core/webapis/wordpress/Blog.h"
#include "core/webapis/wordpress/Category.h"
#include "core/webapis/wordpress/Comment.h"
#include "core/webapis/wordpress/CommentCount.h"
#include "core/webapis/wordpress/CustomField.h"
#include "core/webapis/wordpress/Page.h"
#include "core/webapis/wordpress/Post.h"
#include "core/webapis/wordpress/Tag.h"
#include "platform/xmlrpc/XmlRpc.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <mutex>

namespace webapis::wordpress {

namespace {

// Serves the wire struct, where a field without a value is sent as "" and not left out. 0 and
// false are values and pass unchanged.
QVariant orEmptyText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value : QVariant(QStringLiteral(""));
}

// The value of one field, by name, as getPropertyData() gives it.
class FieldReader : public FieldVisitor
{
public:
    explicit FieldReader(const QString &wanted) : _wanted(wanted) {}
    bool found = false;
    QVariant value;

    // A null text becomes an invalid variant, since QVariant::isNull() does not look inside the
    // QString it holds. An empty but non-null text stays a text: getDump() prints nothing for it,
    // but "null" for a null one.
    void text(const char *name, QString &field) override
    {
        if (is(name))
            value = field.isNull() ? QVariant() : QVariant(field);
    }
    void integer(const char *name, qint32 &field) override
    {
        if (is(name))
            value = field;
    }
    void flag(const char *name, bool &field) override
    {
        if (is(name))
            value = field;
    }
    // An invalid date wrapped as it is would make a valid variant and slip past orEmptyText().
    void date(const char *name, QDateTime &field) override
    {
        if (is(name))
            value = field.isValid() ? QVariant(field) : QVariant();
    }
    void list(const char *name, std::optional<QVariantList> &field) override
    {
        if (is(name))
            value = field ? QVariant(*field) : QVariant();
    }
    void any(const char *name, QVariant &field) override
    {
        if (is(name))
            value = field;
    }
    // Without a list the value stays invalid and ends up as "" in the struct, while a list that is
    // there but empty stays an empty list.
    void customFields(const char *name, std::optional<QList<CustomField>> &field) override
    {
        if (!is(name) || !field)
            return;
        QVariantList structs;
        for (const CustomField &custom : *field)
            structs.append(custom.getPropertyData());
        value = structs;
    }

private:
    bool is(const char *name)
    {
        if (_wanted != QLatin1String(name))
            return false;
        found = true;
        return true;
    }
    QString _wanted;
};

// Leaves the fields untouched, which is what lets the const declaredFieldNames() pass it through
// readFields().
class NameLister : public FieldVisitor
{
public:
    QStringList names;
    void text(const char *name, QString &) override { names << QLatin1String(name); }
    void integer(const char *name, qint32 &) override { names << QLatin1String(name); }
    void flag(const char *name, bool &) override { names << QLatin1String(name); }
    void date(const char *name, QDateTime &) override { names << QLatin1String(name); }
    void list(const char *name, std::optional<QVariantList> &) override { names << QLatin1String(name); }
    void any(const char *name, QVariant &) override { names << QLatin1String(name); }
    void customFields(const char *name, std::optional<QList<CustomField>> &) override
    {
        names << QLatin1String(name);
    }
};

// The value is converted for each typed field visited, because the argument is worked out before
// set() compares names; results for other fields are dropped. assign() succeeds only when both
// found and converted are set.
class FieldWriter : public FieldVisitor
{
public:
    FieldWriter(const QString &wanted, const QVariant &value) : _wanted(wanted), _value(value) {}
    bool found = false;
    bool converted = false;

    void text(const char *name, QString &field) override { set(name, field, toText(_value)); }
    void integer(const char *name, qint32 &field) override { set(name, field, toInteger(_value)); }
    void flag(const char *name, bool &field) override { set(name, field, toFlag(_value)); }
    void date(const char *name, QDateTime &field) override { set(name, field, toDate(_value)); }
    void list(const char *name, std::optional<QVariantList> &field) override
    {
        // The outer optional says whether the value converted; the inner one is the field's own
        // type, where empty means no list. Anything but a list gives an empty outer optional, so
        // the field keeps its old list.
        if (_value.typeId() == QMetaType::QVariantList)
            set(name, field, std::optional<std::optional<QVariantList>>(_value.toList()));
        else
            set(name, field, std::optional<std::optional<QVariantList>>());
    }
    void any(const char *name, QVariant &field) override
    {
        // A variant holding nullptr is valid to Qt, so it needs its own test to keep it from
        // overwriting the field.
        const bool usable = _value.isValid() && _value.typeId() != QMetaType::Nullptr;
        set(name, field, usable ? std::optional<QVariant>(_value) : std::nullopt);
    }
    // Custom fields come only from their own parser.
    void customFields(const char *name, std::optional<QList<CustomField>> &) override
    {
        if (_wanted == QLatin1String(name))
            found = true;
    }

private:
    template <class T> void set(const char *name, T &field, const std::optional<T> &result)
    {
        if (_wanted != QLatin1String(name))
            return;
        found = true;
        if (result) {
            field = *result;
            converted = true;
        }
    }
    QString _wanted;
    QVariant _value;
};

// Lists are joined without brackets, so nested ones flatten: 1, (2, 3) and a null print as
// "1,2,3,null". A map prints as a fixed text that hides its content.
QString dumpText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts << dumpText(item);
        return parts.join(QLatin1Char(','));
    }
    case QMetaType::QVariantMap:
        return QStringLiteral("[object Object]");
    default:
        return value.toString();
    }
}

template <class T> void registerRecord()
{
    qRegisterMetaType<T>();
    QMetaType::registerConverter<T, QVariantMap>([](const T &record) { return record.getPropertyData(); });
}

} // namespace

// QVariantMap sorts by key, so the order in which the names arrive matters only to getDump().
QVariantMap WPStruct::getPropertyData() const
{
    QVariantMap data;
    Enumerator names = Enumerator::create(*this);
    while (const std::optional<QString> name = names.next()) {
        FieldReader reader(*name);
        readFields(reader);
        data.insert(*name, orEmptyText(reader.value));
    }
    return data;
}

// Uses the raw value without orEmptyText(), so a missing value shows as "   name:null" and can be
// told from an empty text.
QString WPStruct::getDump() const
{
    QString dump = QStringLiteral("[object %1]\n").arg(className());
    Enumerator names = Enumerator::create(*this);
    while (const std::optional<QString> name = names.next()) {
        FieldReader reader(*name);
        readFields(reader);
        // Custom fields print as the records they are, not as their structs.
        QVariant value = reader.value;
        // FieldReader delivers custom fields as maps, which dumpText() would print as "[object
        // Object]". Two of them become "[object CustomField],[object CustomField]"; a missing list
        // is no QVariantList, skips this step and prints as null.
        if (value.typeId() == QMetaType::QVariantList && *name == QLatin1String("custom_fields")) {
            QStringList records;
            for (qsizetype i = 0; i < value.toList().size(); ++i)
                records << QStringLiteral("[object CustomField]");
            value = records.join(QLatin1Char(','));
        }
        dump += QStringLiteral("   ") + *name + QLatin1Char(':') + dumpText(value) + QLatin1Char('\n');
    }
    return dump;
}

QStringList WPStruct::declaredFieldNames() const
{
    NameLister lister;
    readFields(lister);
    return lister.names;
}

// Custom fields are found but never converted, so naming them here gives false and changes
// nothing.
bool WPStruct::assign(const QString &name, const QVariant &value)
{
    FieldWriter writer(name, value);
    visitFields(writer);
    return writer.found && writer.converted;
}

// "webapis::wordpress::Tag" gives "Tag". Without a colon lastIndexOf() returns -1, the start
// becomes 0 and the whole name is kept.
QString WPStruct::className() const
{
    const QString qualified = qualifiedClassName();
    return qualified.mid(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

// Text passes untrimmed, and a double takes the shortest form that reads back as the same number,
// so 2.5 gives "2.5". Lists, maps and dates are refused.
std::optional<QString> toText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

std::optional<qint32> toInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double: {
        const double d = value.toDouble();
        // 7.0 passes as 7 and 7.5 is refused. NaN fails the first comparison because it equals
        // nothing, and infinities fail the range test. The range must be tested before the cast,
        // which is undefined for a double that does not fit.
        if (d != std::trunc(d) || d < std::numeric_limits<qint32>::min() ||
            d > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return qint32(d);
    }
    case QMetaType::QString: {
        // Ten digits cover the 32-bit range and always fit a qlonglong. "2147483648" matches the
        // pattern but fails the range test below; "12abc" and an empty text do not match at all.
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,10}$"));
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qlonglong n = whole.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return qint32(n);
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> toFlag(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        if (value.toInt() == 0 || value.toInt() == 1)
            return value.toInt() == 1;
        return std::nullopt;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("1") || text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("0") || text == QLatin1String("false"))
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A date that is already decoded passes unchanged; an invalid one gives nothing, and text is left
// to the XML-RPC date reader.
std::optional<QDateTime> toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    if (value.typeId() == QMetaType::QString)
        return platform::xmlrpc::readDateTime(value.toString().trimmed());
    return std::nullopt;
}

// The once-flag matters because Qt refuses a second converter for the same pair of types. A new
// record type has to be added to this list, or a QVariant holding it will not convert to a map.
void registerRecordTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerRecord<Author>();
        registerRecord<Blog>();
        registerRecord<Category>();
        registerRecord<Comment>();
        registerRecord<CommentCount>();
        registerRecord<CustomField>();
        registerRecord<Page>();
        registerRecord<Post>();
        registerRecord<Tag>();
    });
}

} // namespace webapis::wordpress
