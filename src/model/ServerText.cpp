/*
 * Bounds the length of server texts and strips pictures from question records. questionRecord
 * works on a copy of the record and passes each known text field through cut and then, unless it
 * is formula markup, through withoutImages.
 */
#include "model/ServerText.h"

#include <QRegularExpression>

QString ServerText::cut(const QString &text, qsizetype bound)
{
    if (text.size() <= bound)
        return text;
    qsizetype end = bound;
    // With bound 200 and a surrogate pair in units 199 and 200, the cut falls back to 199 units.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString ServerText::withoutImages(const QString &html)
{
    if (!html.contains(QLatin1String("img"), Qt::CaseInsensitive))
        return html;
    // A tag cut short by a bound runs to the end of the text.
    static const QRegularExpression image(QStringLiteral("<\\s*/?\\s*img\\b[^>]*(>|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    out.remove(image);
    return out;
}

QVariantMap ServerText::questionRecord(const QVariantMap &record)
{
    static const std::pair<const char *, qsizetype> fields[] = {
        {"QUESTION", MAX_QUESTION},  {"ANSWER", MAX_ANSWER},      {"WRONG_ANS_1", MAX_ANSWER},
        {"WRONG_ANS_2", MAX_ANSWER}, {"WRONG_ANS_3", MAX_ANSWER}, {"EXPLANATION", MAX_EXPLANATION}};
    QVariantMap out = record;
    for (const auto &[field, bound] : fields) {
        const QString name = QLatin1String(field);
        const auto it = out.find(name);
        // Missing fields are not added, and values that are not strings stay as they are.
        if (it == out.end() || it->typeId() != QMetaType::QString)
            continue;
        QString text = cut(it->toString(), bound);
        if (!text.startsWith(QLatin1String("<math>")))
            text = withoutImages(text);
        *it = text;
    }
    return out;
}
