/*
 * Finds the largest fitting size by bisection: `low` and `high` close in on the boundary until
 * they are neighbours, with the guess tried first to save questions.
 */
#include "platform/text/FittingSize.h"

#include <algorithm>
#include <cmath>

namespace platform {

int fittingSize(int start, int smallest, double guess, const std::function<bool(int)> &fits)
{
    if (start <= smallest || fits(start))
        return start;
    // `low` fits (or is the floor, taken without asking), `high` does not.
    int low = smallest;
    int high = start;
    if (high - low > 1) {
        // Clamping before the conversion keeps a huge guess within int. From 20 down to 8, a guess
        // of 13.7 asks 13, then 14; if only 13 fits, the halving never runs.
        const int g = std::isfinite(guess)
                          ? int(std::clamp(std::floor(guess), double(low + 1), double(high - 1)))
                          : high - 1;
        if (fits(g)) {
            low = g;
            if (g + 1 < high)
                (fits(g + 1) ? low : high) = g + 1;
        } else {
            high = g;
            if (g - 1 > low)
                (fits(g - 1) ? low : high) = g - 1;
        }
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace platform
