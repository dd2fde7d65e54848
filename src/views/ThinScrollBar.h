#pragma once

class QAbstractScrollArea;

namespace views {

// Gives a scroller a slim vertical bar of `width` pixels, drawn on a clear track, so that it fits in
// the margin that the content leaves on its right instead of covering the content's edge.
void useThinScrollBar(QAbstractScrollArea *scroller, int width);

} // namespace views
