#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>

// The "richFormatAlternative" attribute of a class-dashboard action: the four answers in record
// order, each with its correct flag as the text "true" or "false".
class RichFormatAlternative
{
public:
    // `firstResponse`: the text of the first answer tapped on the question.
    RichFormatAlternative(const QVariantMap &record, const QString &firstResponse);

    // The JSON text; sets _responseOption. Each call appends, so build once per action.
    QString buildRichFormatAlternative();

    // The name of the field whose text equals the first response (the last such field); null
    // while none does.
    QString _responseOption;

private:
    QString _answer;
    QString _wrongAns1;
    QString _wrongAns2;
    QString _wrongAns3;
    QString _questionIndex;
    QString _response;
    QJsonArray richFormatAlternativeArray;
};
