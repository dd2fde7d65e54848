/*
 * Checks that the application's own font names lead to the bundled faces, and that other names are
 * passed on as they are. registerFonts() has to run first, so the tests call it themselves. The
 * names are then followed through Qt's font matching, through the two lookup functions and through
 * painted text, since a layout that skipped the mapping would show only in the picture.
 */
#include "skins/Fonts.h"

#include "platform/text/QtTextMetrics.h"

#include "../support/TestSupport.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

struct FontCase {
    const char *asked;
    const char *face;
};

class BundledFace : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(BundledFace, ApplicationFamilyResolvesToTheBundledFace)
{
    ASSERT_TRUE(skins::registerFonts());
    // QFontInfo reports the font that Qt really matched, while QFont would only repeat the name
    // asked for.
    const QFontInfo info(QFont(QString::fromLatin1(GetParam().asked)));
    EXPECT_EQ(info.family(), QString::fromLatin1(GetParam().face));
    EXPECT_EQ(skins::resolvedFamily(QString::fromLatin1(GetParam().asked)),
              QString::fromLatin1(GetParam().face));
    // Text layouts ask the font database for the face itself.
    EXPECT_EQ(platform::installedFamily(QString::fromLatin1(GetParam().asked)),
              QString::fromLatin1(GetParam().face));
}

INSTANTIATE_TEST_SUITE_P(
    Families, BundledFace,
    ::testing::Values(FontCase{"Arial", "Liberation Sans"}, FontCase{"arial", "Liberation Sans"},
                      FontCase{"Helvetica", "Liberation Sans"}, FontCase{"myFontFamily", "Leckerli One"},
                      FontCase{"chalkDuster", "Humor Sans"}, FontCase{"marker", "Comic Neue"}),
    [](const ::testing::TestParamInfo<FontCase> &row) {
        std::string n = row.param.asked;
        // "Arial" and "arial" would give test names that differ in case alone, so the second gets
        // a name of its own.
        return n == "arial" ? std::string("arialLowerCase") : n;
    });

// A default-constructed QFont names no family, so it shows which face the application falls back
// on.
TEST(BundledFonts, RobotoIsTheDefaultFaceInBothWeights)
{
    skins::registerFonts();
    EXPECT_EQ(QFontInfo(QFont()).family(), QStringLiteral("Roboto"));
    QFont bold(QStringLiteral("Roboto"));
    bold.setBold(true);
    EXPECT_TRUE(QFontInfo(bold).bold());
}

// The last name belongs to no font at all and must still come back unchanged: the lookup replaces
// the application's names and does not check the others.
TEST(BundledFonts, InstalledFamiliesAndUnknownNamesAreAskedForAsTheyAre)
{
    skins::registerFonts();
    for (const char *family : {"Roboto", "Liberation Sans", "Comic Neue", "No Such Family Anywhere"})
        EXPECT_EQ(platform::installedFamily(QString::fromLatin1(family)), QString::fromLatin1(family))
            << family;
}

// Markup that names a family of the application's own draws exactly what the bundled face draws,
// in every run of it (bold, sized, nested) and at the end of its paragraphs.
TEST(BundledFonts, MarkupFacesOfApplicationFamiliesDrawTheirBundledFace)
{
    skins::registerFonts();
    const platform::QtTextMetrics metrics;
    // %1 stands both in the first font tag and in the nested span, and arg() fills both places, so
    // one face is tried as an attribute and as a style.
    const QString markup = QStringLiteral(
        "<font face='%1' size='17'><b>Please select</b> which <i>board</i></font><br>"
        "<font face='%2'>you are <span style=\"font-family:%1\">studying</span> for</font><br>");
    platform::TextRequest asked;
    asked.html = true;
    asked.format.size = 16;
    asked.wrapWidth = 160;
    asked.content = markup.arg(QStringLiteral("marker"), QStringLiteral("Helvetica"));
    // Copied from `asked` so that the two requests differ in nothing but the family names; any
    // difference in size or pixels then comes from the font lookup.
    platform::TextRequest face = asked;
    face.content = markup.arg(QStringLiteral("Comic Neue"), QStringLiteral("Liberation Sans"));
    const auto byName = metrics.layout(asked);
    const auto byFace = metrics.layout(face);
    EXPECT_EQ(byName->size(), byFace->size());
    EXPECT_EQ(byName->plainText(), byFace->plainText());
    EXPECT_EQ(testsupport::paintedOnWhite(*byName, {2, 2}), testsupport::paintedOnWhite(*byFace, {2, 2}));
    // And not what the default face draws.
    platform::TextRequest plain = asked;
    // Guards against a false pass: if both layouts had ignored their font tags, they would match
    // each other and this one too.
    plain.content = markup.arg(QStringLiteral("Roboto"), QStringLiteral("Roboto"));
    EXPECT_NE(testsupport::paintedOnWhite(*metrics.layout(plain), {2, 2}),
              testsupport::paintedOnWhite(*byName, {2, 2}));
}
