/*
 * Holds the address, title and section of a past paper as plain texts with value semantics.
 */
#pragma once

#include <QMetaType>
#include <QString>

// One past paper.
class Paper
{
public:
    QString url() const { return _url; }
    void setUrl(const QString &v) { _url = v; }
    QString title() const { return _title; }
    void setTitle(const QString &v) { _title = v; }
    QString section() const { return _section; }
    void setSection(const QString &v) { _section = v; }

    // Compares all three texts, so a new field joins automatically.
    bool operator==(const Paper &) const = default;

private:
    QString _url;
    QString _title;
    QString _section;
};

// Lets a Paper be stored in a QVariant.
Q_DECLARE_METATYPE(Paper)
