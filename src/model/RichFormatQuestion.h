#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>

// The "richFormatQuestion" attribute of a class-dashboard action: the question as HTML or as its
// formula image, then its diagram's address when it has one.
class RichFormatQuestion
{
public:
    // `hasDiagram`: the record's IMAGE is neither empty nor absent.
    RichFormatQuestion(const QVariantMap &record, bool hasDiagram);

    // The JSON text; each call appends to the items built before, so build once per action.
    QString buildRichFormatQuestion();

    // The diagram's address on the web site.
    static QString diagramAddress(const QString &image);

private:
    QString _questionString;
    QString _questionImage;
    QString _questionIndex;
    bool _hasDiagram;
    QJsonArray richFormatQuestionArray;
};
