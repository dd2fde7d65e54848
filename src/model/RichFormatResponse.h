#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>

// The "richFormatResponse" attribute of a class-dashboard action: the student's first response,
// as HTML, or for a formula question as the formula image of the field it matched.
class RichFormatResponse
{
public:
    // `response`: the answer whose tap completed the question; `answerOption`: the alternatives'
    // _responseOption; `firstResponse`: the text first tapped.
    RichFormatResponse(const QVariantMap &record, const QString &response, const QString &answerOption,
                       const QString &firstResponse);

    // The JSON text of one item; each call appends, so build once per action.
    QString buildRichFormatResponse();

private:
    QString _response;
    QString _firstResponse;
    QString _answerOption;
    QString _questionIndex;
    QJsonArray richFormatResponseArray;
};
