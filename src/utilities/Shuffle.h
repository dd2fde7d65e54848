#pragma once

#include <utility>

// Fisher-Yates from the end, in place: while n > 0, j = floor(draw() * n), n is lowered by one,
// and the elements at n and j swap. Every element, the first included, costs one draw, which
// lies in [0, 1). `List` needs size() and swapping of elements by index.
template <class List, class Draw> void shuffleWithDraws(List &list, Draw &&draw)
{
    auto n = list.size();
    while (n != 0) {
        const double x = draw();
        const auto j = decltype(n)(x * double(n));
        --n;
        using std::swap;
        swap(list[n], list[j]);
    }
}
