#pragma once

#include "model/Year.h"

#include <QList>
#include <QVariantList>

// Turns the rows of a papers reply into years of papers.
class PastPaperLoader
{
public:
    // Each row is an object whose member `board` ("aqa", "edexcel" or "ocr") holds
    // board _*_ year _*_ section _*_ title _*_ url. Rows are walked from the last to the first,
    // so years and the papers inside them come in that order.
    QList<Year> createPapers(const QVariantList &rows, const QString &board);
};
