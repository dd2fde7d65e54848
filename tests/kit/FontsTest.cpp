#include "skins/Fonts.h"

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
    const QFontInfo info(QFont(QString::fromLatin1(GetParam().asked)));
    EXPECT_EQ(info.family(), QString::fromLatin1(GetParam().face));
    EXPECT_EQ(skins::resolvedFamily(QString::fromLatin1(GetParam().asked)),
              QString::fromLatin1(GetParam().face));
}

INSTANTIATE_TEST_SUITE_P(
    Families, BundledFace,
    ::testing::Values(FontCase{"Arial", "Liberation Sans"}, FontCase{"arial", "Liberation Sans"},
                      FontCase{"Helvetica", "Liberation Sans"}, FontCase{"myFontFamily", "Leckerli One"},
                      FontCase{"chalkDuster", "Humor Sans"}, FontCase{"marker", "Comic Neue"}),
    [](const ::testing::TestParamInfo<FontCase> &row) {
        std::string n = row.param.asked;
        return n == "arial" ? std::string("arialLowerCase") : n;
    });

TEST(BundledFonts, RobotoIsTheDefaultFaceInBothWeights)
{
    skins::registerFonts();
    EXPECT_EQ(QFontInfo(QFont()).family(), QStringLiteral("Roboto"));
    QFont bold(QStringLiteral("Roboto"));
    bold.setBold(true);
    EXPECT_TRUE(QFontInfo(bold).bold());
}
