#pragma once

#include <functional>

namespace platform {

// The size a text is set at when it starts at `start` and goes one point smaller until `fits`
// holds or it reaches `smallest`: the first fitting size counting down from `start`, or `smallest`.
// Each question of `fits` lays the text out at a new size, so instead of counting down it looks at
// `guess` (a size predicted from one measurement) and its neighbour first, then halves what is
// left; text that fits at one size is taken to fit at every smaller one.
int fittingSize(int start, int smallest, double guess, const std::function<bool(int)> &fits);

} // namespace platform
