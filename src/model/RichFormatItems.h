#pragma once

#include "model/Constants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// Content items of the class-dashboard report payloads: {type, value} objects, "html" with the
// text or "image" with an address on the web site.
namespace richformat {

// Report payloads test five characters, where the quiz's own drawing tests the whole "<math>".
inline bool isFormula(const QString &text)
{
    return text.startsWith(QLatin1String("<math"));
}

inline QString field(const QVariantMap &record, const char *name)
{
    return record.value(QLatin1String(name)).toString();
}

// The picture of a record field drawn as a formula, kept on the web site per question.
inline QString formulaImage(const QString &fieldName, const QString &questionIndex)
{
    return Constants::IMAGE_URL + QStringLiteral("dashboardimages/") + Constants::SERVICE + QLatin1Char('/') +
           fieldName + QLatin1Char('_') + questionIndex + QStringLiteral(".png");
}

inline QJsonObject item(const QString &type, const QString &value)
{
    return QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("value"), value}};
}

// The formula image of the field, or the field's own text as HTML.
inline QJsonObject fieldItem(const QString &fieldName, const QString &text, const QString &questionIndex)
{
    return isFormula(text) ? item(QStringLiteral("image"), formulaImage(fieldName, questionIndex))
                           : item(QStringLiteral("html"), text);
}

inline QString toText(const QJsonArray &items)
{
    return QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

} // namespace richformat
