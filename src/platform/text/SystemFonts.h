#pragma once

#include <QByteArrayView>

namespace platform {

// Whether the system's font configuration already has this very font file: a single-face font of
// the same size whose header carries the same revision and whole-file checksum. A face the
// system has needs no registering of a copy, which would cost its full scan at every start-up
// while the system's copy comes from the font cache.
bool systemHasFont(QByteArrayView fontData);

} // namespace platform
