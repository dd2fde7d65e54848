/*
 * Finds and makes the application's SVG pictures by name. One table pairs each name with a
 * function that constructs the matching class, and both allArtNames() and makeArt() read that
 * table, so the names listed are the names that can be made. The picture classes ask artFile() for
 * their resource path, and its first call registers the resources, so no caller has to do that
 * beforehand.
 */
#include "skins/VectorArt.h"

#include <functional>
#include <map>

static void initArtResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside assets.
    // The call matters when the resources sit in a static library, where the linker could
    // otherwise drop their registration.
    Q_INIT_RESOURCE(assets);
}

namespace assets {

QString artFile(const QString &name)
{
    // The comma expression runs the registration and then yields true, so initializing the static
    // performs it once, on the first call, even if several threads arrive together.
    static const bool loaded = (initArtResources(), true);
    Q_UNUSED(loaded);
    return QStringLiteral(":/assets/") + name + QStringLiteral(".svg");
}

namespace {

using Factory = std::function<platform::SvgArt *(QWidget *)>;

const std::vector<std::pair<QString, Factory>> &factories()
{
    // Entries follow the order of the class list in the header, which allArtNames() passes on. A
    // new picture needs a line in both places: with the class alone, makeArt() returns nullptr for
    // its name and allArtNames() leaves it out.
    static const std::vector<std::pair<QString, Factory>> table = {
        {QStringLiteral("icon_categories"), [](QWidget *p) { return new icon_categories(p); }},
        {QStringLiteral("OptionsPage"), [](QWidget *p) { return new OptionsPage(p); }},
        {QStringLiteral("OptionsPageBottomPlane"), [](QWidget *p) { return new OptionsPageBottomPlane(p); }},
        {QStringLiteral("BlueButtonUp"), [](QWidget *p) { return new BlueButtonUp(p); }},
        {QStringLiteral("BlueButtonDown"), [](QWidget *p) { return new BlueButtonDown(p); }},
        {QStringLiteral("GreenButtonUp"), [](QWidget *p) { return new GreenButtonUp(p); }},
        {QStringLiteral("GreenButtonDown"), [](QWidget *p) { return new GreenButtonDown(p); }},
        {QStringLiteral("RedButtonUp"), [](QWidget *p) { return new RedButtonUp(p); }},
        {QStringLiteral("Tick"), [](QWidget *p) { return new Tick(p); }},
        {QStringLiteral("Cross"), [](QWidget *p) { return new Cross(p); }},
        {QStringLiteral("notepadLeft"), [](QWidget *p) { return new notepadLeft(p); }},
        {QStringLiteral("notepadRight"), [](QWidget *p) { return new notepadRight(p); }},
        {QStringLiteral("notepadLeftBottom"), [](QWidget *p) { return new notepadLeftBottom(p); }},
        {QStringLiteral("notepadRightBottom"), [](QWidget *p) { return new notepadRightBottom(p); }},
        {QStringLiteral("notepadMidBottom"), [](QWidget *p) { return new notepadMidBottom(p); }},
        {QStringLiteral("notepadHole"), [](QWidget *p) { return new notepadHole(p); }},
        {QStringLiteral("menu"), [](QWidget *p) { return new menu(p); }},
        {QStringLiteral("back"), [](QWidget *p) { return new back(p); }},
        {QStringLiteral("twitter_icon"), [](QWidget *p) { return new twitter_icon(p); }},
        {QStringLiteral("facebook_icon"), [](QWidget *p) { return new facebook_icon(p); }},
        {QStringLiteral("connected"), [](QWidget *p) { return new connected(p); }},
        {QStringLiteral("ResultPage"), [](QWidget *p) { return new ResultPage(p); }},
        {QStringLiteral("ResultPagePlane"), [](QWidget *p) { return new ResultPagePlane(p); }},
        {QStringLiteral("ResultPageReflect"), [](QWidget *p) { return new ResultPageReflect(p); }},
        {QStringLiteral("banner"), [](QWidget *p) { return new banner(p); }},
        {QStringLiteral("graph_icon"), [](QWidget *p) { return new graph_icon(p); }},
        {QStringLiteral("Facebook_post_icon_up"), [](QWidget *p) { return new Facebook_post_icon_up(p); }},
        {QStringLiteral("Facebook_post_icon_down"),
         [](QWidget *p) { return new Facebook_post_icon_down(p); }},
        {QStringLiteral("RetryUp"), [](QWidget *p) { return new RetryUp(p); }},
        {QStringLiteral("RetryDown"), [](QWidget *p) { return new RetryDown(p); }},
        {QStringLiteral("twitter_post_icon_up"), [](QWidget *p) { return new twitter_post_icon_up(p); }},
        {QStringLiteral("twitter_post_icon_down"), [](QWidget *p) { return new twitter_post_icon_down(p); }},
        {QStringLiteral("shareUp"), [](QWidget *p) { return new shareUp(p); }},
        {QStringLiteral("shareDown"), [](QWidget *p) { return new shareDown(p); }},
    };
    return table;
}

} // namespace

QStringList allArtNames()
{
    QStringList names;
    for (const auto &entry : factories())
        names << entry.first;
    return names;
}

platform::SvgArt *makeArt(const QString &name, QWidget *parent)
{
    // The match is exact and case-sensitive: "menu" makes a picture of 22.25 by 19.5, while "Menu"
    // matches no entry and ends in nullptr. Asking twice for one name makes two separate pictures.
    for (const auto &entry : factories())
        if (entry.first == name)
            return entry.second(parent);
    return nullptr;
}

} // namespace assets
