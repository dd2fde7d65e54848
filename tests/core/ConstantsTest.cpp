/*
 * Checks the static values in Constants in three states: at start, after the edition settings have
 * been applied, and after single settings were overridden. Constants and EditionSettings are both
 * global, so a test that changes them has to put them back. The fixture resets Constants before
 * and after its tests, while EditionSettings::load() discards the overrides a test has made. A
 * changed setting reaches the dashboard switch only when applyEditionSettings() runs after it.
 */
#include "model/Constants.h"
#include "model/EditionSettings.h"

#include <gtest/gtest.h>

#include <cmath>

class ConstantsTest : public ::testing::Test
{
protected:
    void SetUp() override { Constants::resetToStartValues(); }
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_F(ConstantsTest, StartValuesBeforeAnyResize)
{
    EXPECT_EQ(Constants::SCALE_X, 1);
    EXPECT_EQ(Constants::SCALE_Y, 1);
    EXPECT_EQ(Constants::SCALE_Average, 1);
    EXPECT_EQ(Constants::ORIENTATION, "NOT SET");
    // NaN marks a size that has not been measured. It compares unequal even to itself, so
    // EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(Constants::TAB_HEIGHT));
    EXPECT_TRUE(std::isnan(Constants::ACTION_BAR_HEIGHT));
    EXPECT_EQ(Constants::CLASS_CODE, "not set");
    EXPECT_EQ(Constants::BOARD_CHOICE, "");
    EXPECT_FALSE(Constants::ZZISH);
    EXPECT_FALSE(Constants::INITIAL_OPTIONS);
    EXPECT_TRUE(Constants::SERVICE.isEmpty());
}

TEST_F(ConstantsTest, EditionSettingsAreWrittenAtInitialisation)
{
    Constants::applyEditionSettings();
    EXPECT_EQ(Constants::IMAGE_FOLDER, "images_geography/");
    EXPECT_EQ(Constants::APP_NAME, "ZAVI Ravuruzed");
    EXPECT_EQ(Constants::NUMBER_OF_QUESTIONS, "4000");
    EXPECT_EQ(Constants::BOARD_OPTIONS, QStringList({"AQA", "Edexcel", "OCR"}));
    EXPECT_TRUE(Constants::INITIAL_OPTIONS);
    EXPECT_FALSE(Constants::SERVICE.isEmpty());
    EXPECT_TRUE(Constants::PROD_URL.endsWith('/'));
    EXPECT_TRUE(Constants::TIER_OPTIONS1.isEmpty());
}

TEST_F(ConstantsTest, ClassDashboardSwitchComesFromTheEditionSetting)
{
    // Begins from freshly loaded settings, so values left by another test cannot decide the
    // result.
    EditionSettings::load();
    Constants::applyEditionSettings();
    EXPECT_FALSE(Constants::ZZISH) << "off in this edition";
    qputenv("PELLITON_ZZISH", "true");
    EditionSettings::load();
    // The variable is read during load(), so it can go straight afterwards. Removing it here also
    // keeps it out of the later loads.
    qunsetenv("PELLITON_ZZISH");
    Constants::applyEditionSettings();
    EXPECT_TRUE(Constants::ZZISH_OVERRIDE) << "the environment turns it on";
    EXPECT_TRUE(Constants::ZZISH);
    EditionSettings::load();
    // A real boolean, where the environment variable above supplied the text "true". Both forms
    // have to switch the dashboard on.
    EditionSettings::setValue(QStringLiteral("zzish"), true);
    Constants::applyEditionSettings();
    EXPECT_TRUE(Constants::ZZISH) << "as does a settings file's JSON true";
    EditionSettings::load();
    Constants::resetToStartValues();
    EXPECT_FALSE(Constants::ZZISH);
}

struct PlatformCase {
    const char *name;
    const char *runtime;
    const char *platform;
};

class PlatformTest : public ::testing::TestWithParam<PlatformCase>
{
};

TEST_P(PlatformTest, AppleOnlyWhenTheRuntimeSaysIOS)
{
    Constants::setRuntimeVersion(GetParam().runtime);
    EXPECT_EQ(Constants::platform(), GetParam().platform);
    // This suite does not use the ConstantsTest fixture, so it clears the runtime version itself.
    Constants::setRuntimeVersion({});
}

// The lower_case_ios row shows that the match is case-sensitive: "ios 9" counts as Google Play.
INSTANTIATE_TEST_SUITE_P(Cases, PlatformTest,
                         ::testing::Values(PlatformCase{"iphone", "IOS 16,1", "Apple"},
                                           PlatformCase{"android", "AND 13,0", "Google Play"},
                                           PlatformCase{"linux", "DEBIAN 12", "Google Play"},
                                           PlatformCase{"lower_case_ios", "ios 9", "Google Play"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(ConstantsTest, ClassDashboardTablesGiveNullForUnknownService)
{
    // Both lookups use SERVICE as the key into their table, so an unknown name gives null strings
    // until the entries below are added.
    Constants::SERVICE = "NoSuchEdition";
    EXPECT_TRUE(Constants::zzishKey().isNull());
    EXPECT_TRUE(Constants::zzishLandingPage().isNull());

    EditionSettings::setValue("zzishKeys", QVariantMap{{"NoSuchEdition", "k"}});
    EditionSettings::setValue("zzishStorePageIds", QVariantMap{{"NoSuchEdition", "ID"}});
    EXPECT_EQ(Constants::zzishKey(), "k");
    EXPECT_EQ(Constants::zzishLandingPage(), EditionSettings::string("zzishSiteRoot") + "/store/app/ID");
    // Drops the two tables set above. SERVICE itself is reset by the fixture.
    EditionSettings::load();
}
