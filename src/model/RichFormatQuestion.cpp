/*
 * Builds the JSON list of content items for a question: its text or formula image first, then the
 * diagram if there is one. The caller decides through hasDiagram whether a diagram is added; the
 * record's IMAGE member alone does not.
 */
#include "model/RichFormatQuestion.h"

#include "model/EditionSettings.h"
#include "model/RichFormatItems.h"

RichFormatQuestion::RichFormatQuestion(const QVariantMap &record, bool hasDiagram)
    : _questionString(richformat::field(record, "QUESTION")),
      _questionImage(richformat::field(record, "IMAGE")), _questionIndex(richformat::field(record, "INDEX")),
      _hasDiagram(hasDiagram)
{}

QString RichFormatQuestion::buildRichFormatQuestion()
{
    // The array is a member and is not cleared, so a second call would repeat the items.
    richFormatQuestionArray.append(
        richformat::fieldItem(QStringLiteral("QUESTION"), _questionString, _questionIndex));
    if (_hasDiagram)
        richFormatQuestionArray.append(
            richformat::item(QStringLiteral("image"), diagramAddress(_questionImage)));
    return richformat::toText(richFormatQuestionArray);
}

QString RichFormatQuestion::diagramAddress(const QString &image)
{
    // For the maths edition the last three characters are replaced and the dot stays: circle.jpg
    // becomes circle.png. An empty name is left alone, as it would otherwise become "png".
    QString name = image;
    // The maths edition keeps its report diagrams as PNG whatever the shipped file's type.
    if (Constants::SERVICE == EditionSettings::string(QStringLiteral("mathsService")) && !name.isEmpty())
        name = name.left(name.size() - 3) + QStringLiteral("png");
    return Constants::IMAGE_URL + QStringLiteral("images/") + Constants::IMAGE_FOLDER + name;
}
