#pragma once

#include <QByteArray>
#include <QStringList>

namespace standin {

// A one-page PDF (A4, Helvetica) showing `lines`, the first one large. Enough for a web view to
// open; the byte offsets of the cross-reference table are computed, not guessed.
QByteArray makePdf(const QStringList &lines);

} // namespace standin
