/*
 * Plain value type that pairs a board's name with its years, compared member by member and
 * declared as a metatype so that it can travel in a QVariant.
 */
#pragma once

#include "model/Year.h"

#include <QList>
#include <QMetaType>

// One board's past papers grouped by year.
class CollectionOfBoardPapers
{
public:
    QString board() const { return _board; }
    void setBoard(const QString &v) { _board = v; }
    const QList<Year> &papers() const { return _papers; }
    void setPapers(const QList<Year> &v) { _papers = v; }

    bool operator==(const CollectionOfBoardPapers &) const = default;

private:
    QString _board;
    QList<Year> _papers;
};

Q_DECLARE_METATYPE(CollectionOfBoardPapers)
