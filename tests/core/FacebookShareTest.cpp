/*
 * Exercises the Facebook posts, the log-in-then-share flow and the controller's start of Facebook
 * against a recorder that stands in for the sharing service. SetUp installs the recorder before
 * any object under test exists; a test then drives FacebookShare or the controller and reads the
 * recorded calls in order. Log-in outcomes are delivered by hand through the recorder, so a test
 * decides exactly when one arrives. TearDown takes the recorder away and resets Constants, because
 * both are shared by the whole process.
 */
#include "model/FacebookShare.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "platform/services/Sharing.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FacebookShareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditionSettings::load();
        Constants::applyEditionSettings();
        sharing = platform::RecordingSocialSharing::install();
    }
    void TearDown() override
    {
        platform::SocialSharing::setInstance(nullptr);
        Constants::resetToStartValues();
    }
    platform::RecordingSocialSharing *sharing = nullptr;
    // Passed to each share as its second argument. As a fixture member it outlives the shares,
    // which are local to the test bodies.
    QObject screen;
};

} // namespace

TEST_F(FacebookShareTest, ThePostsRecommendTheApplication)
{
    // The results and help settings differ, so a post that read the wrong pair would fail. Each
    // picture is the folder value followed directly by the file name, which is why the folder
    // values end in a slash.
    EditionSettings::setValue("facebookResultsLink", "https://maker.example/redirect/");
    EditionSettings::setValue("facebookResultsIconFolder", "https://maker.example/appicons/");
    EditionSettings::setValue("facebookShareLink", "https://site.example/");
    EditionSettings::setValue("facebookIconFolder", "https://site.example/icons/");
    const platform::FacebookPost results = FacebookShare::resultsPost();
    EXPECT_EQ(results.title, "ZAVI Ravuruzed");
    EXPECT_EQ(results.description,
              "Study on the move! We want to help students to achieve the most out of their exams by "
              "providing a useful self-assessment learning tool for all GCSE subjects. All our GCSE revision "
              "apps now include past papers from all three exam boards.");
    EXPECT_EQ(results.link, "https://maker.example/redirect/");
    EXPECT_EQ(results.picture, "https://maker.example/appicons/GeographyRevision.png");
    const platform::FacebookPost help = FacebookShare::helpPost();
    EXPECT_EQ(help.title, results.title);
    EXPECT_EQ(help.description, results.description);
    EXPECT_EQ(help.link, "https://site.example/");
    EXPECT_EQ(help.picture, "https://site.example/icons/GeographyRevision.png");
}

// The recorder counts as logged in unless a test says otherwise. A total of one call shows that no
// log-in request goes out before the share.
TEST_F(FacebookShareTest, LoggedInSharesAtOnce)
{
    FacebookShare share({"t", "d", "l", "p"}, &screen);
    share.loginFacebook();
    ASSERT_EQ(sharing->calls.size(), 1);
    EXPECT_EQ(sharing->calls[0].operation, "shareFacebook");
    EXPECT_EQ(sharing->calls[0].post.link, "l");
}

// The calls add up as follows: the first press records one log-in, the cancellation adds nothing,
// the second press adds another log-in and the completion adds one share, three in all. If the
// cancelled attempt were still waiting, the completion would share twice and the count would be
// four.
TEST_F(FacebookShareTest, LoggedOutAsksForTheProfileAndSharesWhenTheLogInCompletes)
{
    sharing->facebookLoggedIn = false;
    FacebookShare share({"t", "d", "l", "p"}, &screen);
    share.loginFacebook();
    ASSERT_EQ(sharing->calls.size(), 1);
    EXPECT_EQ(sharing->calls[0].operation, "loginFacebook");
    EXPECT_EQ(sharing->calls[0].args, QStringList{"public_profile"});
    sharing->emitLoginCancelled();
    EXPECT_EQ(sharing->calls.size(), 1);
    share.loginFacebook(); // the next press starts again
    sharing->emitLoginCompleted();
    ASSERT_EQ(sharing->calls.size(), 3);
    EXPECT_EQ(sharing->calls[2].operation, "shareFacebook");
}

// Covers two endings: a share that was stopped, and one that was destroyed before the answer came.
// The log-in count of one also shows that a press after stop() asks for nothing. The share is held
// by pointer so that it can be destroyed before the second completion.
TEST_F(FacebookShareTest, ALogInCompletingAfterTheScreenStoppedOpensNothing)
{
    sharing->facebookLoggedIn = false;
    auto share = std::make_unique<FacebookShare>(platform::FacebookPost{"t", "d", "l", "p"}, &screen);
    share->loginFacebook();
    share->stop();
    sharing->emitLoginCompleted();
    share->loginFacebook();
    share.reset();
    sharing->emitLoginCompleted();
    EXPECT_EQ(sharing->callsOf("shareFacebook").size(), 0);
    EXPECT_EQ(sharing->callsOf("loginFacebook").size(), 1);
}

TEST_F(FacebookShareTest, TheControllerStartsFacebookWithTheEditionsId)
{
    PellitonFatController controller;
    EXPECT_TRUE(controller.facebookInitialised());
    ASSERT_EQ(sharing->callsOf("initFacebook").size(), 1);
    EXPECT_EQ(sharing->callsOf("initFacebook")[0].args, (QStringList{Constants::FACEBOOK_ID, QString()}));

    // Must be set before the second controller is built, since support is looked at during
    // construction. The count of one is still the first controller's call.
    sharing->facebookSupported = false;
    PellitonFatController without;
    EXPECT_FALSE(without.facebookInitialised());
    EXPECT_EQ(sharing->callsOf("initFacebook").size(), 1);
}
