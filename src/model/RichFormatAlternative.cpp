/*
 * Builds the JSON list of a question's four answers and, in the same pass, finds which field the
 * first response came from. The constructor copies the texts out of the record, so the build no
 * longer needs it. _responseOption is meaningful only after buildRichFormatAlternative has run.
 */
#include "model/RichFormatAlternative.h"

#include "model/RichFormatItems.h"

// A member missing from the record reads as an empty text and still gets its entry in the list.
RichFormatAlternative::RichFormatAlternative(const QVariantMap &record, const QString &firstResponse)
    : _answer(richformat::field(record, "ANSWER")), _wrongAns1(richformat::field(record, "WRONG_ANS_1")),
      _wrongAns2(richformat::field(record, "WRONG_ANS_2")),
      _wrongAns3(richformat::field(record, "WRONG_ANS_3")),
      _questionIndex(richformat::field(record, "INDEX")), _response(firstResponse)
{}

QString RichFormatAlternative::buildRichFormatAlternative()
{
    // The names serve three purposes: the correct flag, the response option and the file name of a
    // formula's image.
    const std::pair<QString, const QString *> fields[] = {{QStringLiteral("ANSWER"), &_answer},
                                                          {QStringLiteral("WRONG_ANS_1"), &_wrongAns1},
                                                          {QStringLiteral("WRONG_ANS_2"), &_wrongAns2},
                                                          {QStringLiteral("WRONG_ANS_3"), &_wrongAns3}};
    for (const auto &[name, text] : fields) {
        // The loop goes on after a match because every answer must still be appended.
        if (*text == _response)
            _responseOption = name;
        richFormatAlternativeArray.append(QJsonObject{
            {QStringLiteral("correct"),
             name == QLatin1String("ANSWER") ? QStringLiteral("true") : QStringLiteral("false")},
            {QStringLiteral("values"), QJsonArray{richformat::fieldItem(name, *text, _questionIndex)}}});
    }
    return richformat::toText(richFormatAlternativeArray);
}
