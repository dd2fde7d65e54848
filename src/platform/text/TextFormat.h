#pragma once

#include <QColor>
#include <QString>

namespace platform {

// How a run of text is drawn. Sizes are pixels (fractional sizes are kept, as layouts scale them).
struct TextFormat {
    QString font = QStringLiteral("Arial");
    double size = 12;
    bool bold = false;
    bool italic = false;
    QColor color = QColor(0, 0, 0);

    bool operator==(const TextFormat &) const = default;
};

} // namespace platform
