#pragma once

#include <QStringList>

// The results screen's message table: one pair of lines per score band of ten percent.
class ResultsMessages
{
public:
    ResultsMessages() = delete;

    // [first line, second line] for a whole-number percentage; band = floor(percentage / 10) × 10,
    // so 0 to 9 give band 0 and only 100 gives band 100. Outside 0 to 100 the nearest band is used.
    static QStringList GetResultsMessages(int percentage);

    // The quiz result in whole percent, computed in whole numbers so that 29 of 50 gives 58 (a
    // division in reals gives 57.99… and truncates to 57). No answered questions give 0.
    static int percentageOf(int score, int answered);
};
