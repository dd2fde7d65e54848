#pragma once

#include <QString>

namespace skins {

// Registers the bundled faces (each one the system does not have as the very same file) and makes the
// application's family names resolve to them: "Arial" and "Helvetica" (any case) to Liberation Sans,
// "myFontFamily", "chalkDuster" and "marker" to their free faces, and Roboto as the default text face. The
// application object calls it once at start-up; further calls do nothing. Returns whether every face loaded.
bool registerFonts();

// The family that a name of the application's own resolves to after registerFonts().
QString resolvedFamily(const QString &applicationFamily);

} // namespace skins
