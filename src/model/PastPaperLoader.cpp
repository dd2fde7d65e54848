#include "model/PastPaperLoader.h"

#include <QStringList>
#include <QVariantMap>

QList<Year> PastPaperLoader::createPapers(const QVariantList &rows, const QString &board)
{
    QList<Year> years;
    QStringList seen;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const QString row = rows.at(i).toMap().value(board).toString();
        // A row without the board's member, or with fewer than five fields, reads its missing
        // fields as empty texts (grouped under a year with an empty date).
        const QStringList fields = row.split(QStringLiteral("_*_"));
        auto field = [&fields](int n) { return n < fields.size() ? fields.at(n) : QString(); };
        Paper paper;
        paper.setSection(field(2));
        paper.setTitle(field(3));
        paper.setUrl(field(4));
        const QString year = field(1);
        const qsizetype at = seen.indexOf(year);
        if (at < 0) {
            seen << year;
            Year group;
            group.setTheDate(year);
            group.addPaper(paper);
            years << group;
        } else {
            years[at].addPaper(paper);
        }
    }
    return years;
}
