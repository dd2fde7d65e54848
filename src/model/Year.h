#pragma once

#include "model/Paper.h"

#include <QList>
#include <QMetaType>

// The past papers of one year, in the order added.
class Year
{
public:
    QString theDate() const { return _theDate; }
    void setTheDate(const QString &v) { _theDate = v; }
    const QList<Paper> &papers() const { return _papers; }
    void addPaper(const Paper &paper) { _papers.append(paper); }

    bool operator==(const Year &) const = default;

    QList<Paper> _papers;

private:
    QString _theDate;
};

Q_DECLARE_METATYPE(Year)
