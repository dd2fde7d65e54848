#include "skins/Fonts.h"

#include "platform/text/SystemFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

// Resources of a static library are brought in by name, outside any namespace.
static void initFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

namespace skins {

namespace {

struct Alias {
    const char *name;
    const char *family;
};

// The application's family names and the bundled face that stands for each.
constexpr Alias aliases[] = {
    {"Arial", "Liberation Sans"},  {"Helvetica", "Liberation Sans"}, {"myFontFamily", "Leckerli One"},
    {"chalkDuster", "Humor Sans"}, {"marker", "Comic Neue"},
};

// Registers the face in resource `path`, unless the system has this very file already: then the
// system's copy serves, which fontconfig reads from its cache, while registering a copy scans the
// whole face at every start-up. The fonts are stored uncompressed, so the check and the database
// read them where they lie in the executable, without a copy of every file to the heap.
bool addFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        const QByteArray data =
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
        return platform::systemHasFont(data) || QFontDatabase::addApplicationFontFromData(data) >= 0;
    }
    return QFontDatabase::addApplicationFont(path) >= 0;
}

} // namespace

bool registerFonts()
{
    static const bool loaded = [] {
        initFontResources();
        bool all = true;
        for (const char *file :
             {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "Roboto-Regular.ttf",
              "Roboto-Bold.ttf", "ComicNeue-Regular.otf", "Humor-Sans.ttf", "LeckerliOne-Regular.ttf"}) {
            if (!addFont(QStringLiteral(":/fonts/") + QLatin1String(file))) {
                qWarning("bundled font %s could not be loaded", file);
                all = false;
            }
        }
        // Substitutes are matched without regard to case, so "arial" and "ARIAL" follow too.
        for (const Alias &a : aliases) {
            QFont::removeSubstitutions(QLatin1String(a.name));
            QFont::insertSubstitution(QLatin1String(a.name), QLatin1String(a.family));
        }
        QFont base(QStringLiteral("Roboto"));
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            base.setPointSizeF(app->font().pointSizeF());
        QGuiApplication::setFont(base);
        return all;
    }();
    return loaded;
}

QString resolvedFamily(const QString &applicationFamily)
{
    for (const Alias &a : aliases)
        if (applicationFamily.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(a.family);
    return applicationFamily;
}

} // namespace skins
