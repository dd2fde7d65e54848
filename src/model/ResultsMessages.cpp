/*
 * Turns a quiz score into a whole percentage and a percentage into its pair of message lines.
 */
#include "model/ResultsMessages.h"

#include <algorithm>

QStringList ResultsMessages::GetResultsMessages(int percentage)
{
    // Blanks at either end belong to the texts and are shown.
    static const QStringList table[] = {
        {QStringLiteral("Oh no!"), QStringLiteral("It's a big fat zero")},
        {QStringLiteral("Ouch!"), QStringLiteral("Let's forget about that one")},
        {QStringLiteral("Oh dear!"), QStringLiteral("We all have to start somewhere")},
        {QStringLiteral(" Bad luck!"), QStringLiteral(" Have another go")},
        {QStringLiteral(" Chin up!"), QStringLiteral(" You can only get better")},
        {QStringLiteral(" Not bad! "), QStringLiteral(" But room for improvement")},
        {QStringLiteral(" Good work!"), QStringLiteral(" Keep at it")},
        {QStringLiteral("Fantastic effort!"), QStringLiteral(" You're coming on well")},
        {QStringLiteral("Well done!"), QStringLiteral(" You really know your stuff")},
        {QStringLiteral("Great score!"), QStringLiteral(" That was nearly perfect")},
        {QStringLiteral("Top marks!"), QStringLiteral(" You're a genius")},
    };
    // Clamping comes before the division, so the index stays within the table's eleven entries: 57
    // gives 5, and 130 becomes 100 and gives 10.
    const int band = std::clamp(percentage, 0, 100) / 10;
    return table[band];
}

int ResultsMessages::percentageOf(int score, int answered)
{
    // Also keeps the division below from dividing by zero.
    if (answered <= 0)
        return 0;
    // Widened before multiplying, because a large score times 100 could overflow an int. The
    // fraction is cut off, not rounded: 2 of 3 gives 66.
    return int(qint64(score) * 100 / answered);
}
