#pragma once

#include "util/Enumerator.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace webapis::wordpress {

class CustomField;

// Sees each field of a record by name and type; the record's visitFields() calls it once per
// field, in declaration order.
class FieldVisitor
{
public:
    virtual ~FieldVisitor() = default;
    virtual void text(const char *name, QString &field) = 0;
    virtual void integer(const char *name, qint32 &field) = 0;
    virtual void flag(const char *name, bool &field) = 0;
    virtual void date(const char *name, QDateTime &field) = 0;
    virtual void list(const char *name, std::optional<QVariantList> &field) = 0;
    virtual void any(const char *name, QVariant &field) = 0;
    virtual void customFields(const char *name, std::optional<QList<CustomField>> &field) = 0;
};

// The base of every blog record. A fresh record holds 0 in its integer fields, false in its flags
// and no value (a null text, an invalid date, no list, an invalid variant) in the others. A
// record goes on the wire as the struct of its getPropertyData().
class WPStruct : public Enumerable
{
public:
    // The record as field name -> value, every field that holds no value as the empty text.
    QVariantMap getPropertyData() const;
    // "[object <class>]" and a line break, then "   name:value" and a line break per field in
    // name order.
    QString getDump() const;

    QStringList declaredFieldNames() const override;

    // Sets a field from a reply value converted to the field's type; a value that does not
    // convert (or nil) leaves the field as it was. False when the record has no such field or
    // the value did not convert.
    bool assign(const QString &name, const QVariant &value);

    virtual void visitFields(FieldVisitor &visitor) = 0;
    // The unqualified class name ("Tag").
    QString className() const;

protected:
    WPStruct() = default;
    WPStruct(const WPStruct &) = default;
    WPStruct &operator=(const WPStruct &) = default;

private:
    // Reads only; visitFields() takes mutable fields so that one list serves reading and writing.
    void readFields(FieldVisitor &visitor) const { const_cast<WPStruct *>(this)->visitFields(visitor); }
};

// Reply value conversions to field types; nothing when the value does not convert.
std::optional<QString> toText(const QVariant &value);
std::optional<qint32> toInteger(const QVariant &value);
std::optional<bool> toFlag(const QVariant &value);
std::optional<QDateTime> toDate(const QVariant &value);

// Registers the record types with the meta-type system, each with a conversion to its property
// map, so that a QVariant holding a record is written as its struct. Safe to call again.
void registerRecordTypes();

} // namespace webapis::wordpress
