#pragma once

#include "platform/events/Event.h"

#include <QString>

// Announces that a board's past papers have been parsed into the controller.
class GotPapersEvent : public platform::Event
{
public:
    static inline const QString GOT_PAPERS = QStringLiteral("GOT_PAPERS");

    explicit GotPapersEvent(const QString &type, bool bubbles = false, bool cancelable = false);

    // "AQA", "Edexcel" or "OCR".
    QString theBoard;
};
