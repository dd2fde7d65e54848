/*
 * Turns a student's response into the JSON text of an item array, choosing between a formula image
 * and HTML.
 */
#include "model/RichFormatResponse.h"

#include "model/RichFormatItems.h"

RichFormatResponse::RichFormatResponse(const QVariantMap &record, const QString &response,
                                       const QString &answerOption, const QString &firstResponse)
    : _response(response), _firstResponse(firstResponse), _answerOption(answerOption),
      _questionIndex(richformat::field(record, "INDEX"))
{}

QString RichFormatResponse::buildRichFormatResponse()
{
    // _response only decides the kind of item: the HTML shown is _firstResponse, and the image
    // comes from _answerOption and the question's INDEX.
    richFormatResponseArray.append(
        richformat::isFormula(_response)
            ? richformat::item(QStringLiteral("image"),
                               richformat::formulaImage(_answerOption, _questionIndex))
            : richformat::item(QStringLiteral("html"), _firstResponse));
    return richformat::toText(richFormatResponseArray);
}
