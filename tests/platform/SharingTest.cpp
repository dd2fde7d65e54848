/*
 * Tests sharing on the desktop, where text and posts go to web pages in the browser and pictures
 * go to a save dialog, and also the backend that merely records calls. The sharing instance, its
 * page addresses and the browser opener are global, so tests replace them, collect the addresses
 * that would be opened and put the defaults back afterwards. The address builder is tested alone
 * first, since tweets and posts depend on its encoding and its refusal of non-web pages. Dialog
 * tests let the event loop run, because sharing a picture returns before the user has chosen.
 */
#include "platform/services/Sharing.h"

#include "../support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The desktop's sharing, with every page the browser is asked to open recorded.
class DesktopSharing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file dialog remembers its folders in the user's settings; keep them in the test's.
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        // Dropping any installed backend makes the next instance() supply the platform's own one,
        // which these tests are about.
        SocialSharing::setInstance(nullptr);
        SocialSharing::instance()->setWebPages(QUrl("https://composer.example/intent/tweet"),
                                               QUrl("https://share.example/dialog/feed"));
        // Stands in for the real browser; returning true reports the page as opened.
        Browser::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captured this fixture, which is about to be destroyed, so it must not stay
        // installed.
        Browser::setOpener({});
        // Pages are cleared on the current instance before that instance is let go.
        SocialSharing::instance()->setWebPages({}, {});
        SocialSharing::setInstance(nullptr);
    }
    static QString item(const QUrl &url, const QString &key)
    {
        // Full decoding gives back the text as the user wrote it, so tests compare plain values
        // and leave the escaping to the WebAddress cases.
        return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
    }

    QTemporaryDir settingsDir;
    QList<QUrl> opened;
};

// Finds the dialog among the application's top-level windows, since shareImage hands out no
// pointer to it. The result is null if none becomes visible in time, so callers assert it before
// use.
QFileDialog *openSaveDialog()
{
    QFileDialog *dialog = nullptr;
    testsupport::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    });
    return dialog;
}

} // namespace

struct AddressCase {
    const char *name;
    const char *page;
    const char *text;
    // Expected encoded query, or nullptr when the address is refused.
    const char *query;
};

class WebAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(WebAddress, EncodesEveryValueAndOpensOnlyWebPages)
{
    const AddressCase &c = GetParam();
    const QUrl url =
        SocialSharing::webAddress(QUrl(QString::fromUtf8(c.page)), {{"text", QString::fromUtf8(c.text)}});
    // A refused page gives an invalid address instead of a partly built one; there is no query to
    // compare, so the case ends here.
    if (!c.query) {
        EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
        return;
    }
    ASSERT_TRUE(url.isValid());
    // The encoded form is compared byte for byte and then decoded again, so both what a server
    // receives and what it reads back are fixed.
    EXPECT_EQ(url.query(QUrl::FullyEncoded).toStdString(), c.query);
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded), QString::fromUtf8(c.text));
}

// A plus sign must become %2B, because web forms read a bare + as a blank: "C++ & maths" starts as
// "C%2B%2B%20%26". A page with its own query keeps it, and the text is joined with &, giving
// "via=app&text=a%26b". The scheme's letter case does not matter, but other schemes, a missing
// host and an empty page are all refused.
INSTANTIATE_TEST_SUITE_P(
    Sharing, WebAddress,
    ::testing::Values(AddressCase{"Blanks", "https://a.example/t", "ZAVI Ravuruzed @pelliton #gcse",
                                  "text=ZAVI%20Ravuruzed%20%40pelliton%20%23gcse"},
                      AddressCase{"Delimiters", "http://a.example/t", "C++ & maths = 100%?",
                                  "text=C%2B%2B%20%26%20maths%20%3D%20100%25%3F"},
                      AddressCase{"NotAscii", "https://a.example/t", "caf\xc3\xa9", "text=caf%C3%A9"},
                      AddressCase{"PageWithQuery", "https://a.example/t?via=app", "a&b",
                                  "via=app&text=a%26b"},
                      AddressCase{"UpperCaseScheme", "HTTPS://a.example/t", "x", "text=x"},
                      AddressCase{"FileRefused", "file:///etc/passwd", "x", nullptr},
                      AddressCase{"ScriptRefused", "javascript:alert(1)", "x", nullptr},
                      AddressCase{"OtherSchemeRefused", "ftp://a.example/t", "x", nullptr},
                      AddressCase{"NoHostRefused", "https:///t", "x", nullptr},
                      AddressCase{"EmptyRefused", "", "x", nullptr}),
    [](const ::testing::TestParamInfo<AddressCase> &row) { return std::string(row.param.name); });

TEST_F(DesktopSharing, TweetOpensTheComposerWithTheTextAloneBothWays)
{
    SocialSharing *sharing = SocialSharing::instance();
    EXPECT_FALSE(sharing->isTweetSheetAvailable());
    sharing->tweetTextOnly("ZAVI Ravuruzed @pelliton #gcse");
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    sharing->tweet("with a picture & more", picture);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].host(), "composer.example");
    EXPECT_EQ(opened[0].path(), "/intent/tweet");
    EXPECT_EQ(item(opened[0], "text"), "ZAVI Ravuruzed @pelliton #gcse");
    EXPECT_EQ(item(opened[1], "text"), "with a picture & more");
    // A single query item shows that the picture is left out and nothing is added for it.
    EXPECT_EQ(QUrlQuery(opened[1]).queryItems().size(), 1);
}

TEST_F(DesktopSharing, PagesThatAreNotWebPagesAreNeverOpened)
{
    SocialSharing *sharing = SocialSharing::instance();
    // These pages are accepted by the setter; the refusal comes when a share tries to open them.
    // Clearing the pages afterwards covers the unset case.
    sharing->setWebPages(QUrl("file:///tmp/composer.html"), QUrl("javascript:alert(1)"));
    sharing->tweetTextOnly("text");
    sharing->shareFacebook({"t", "d", "https://l.example/", "https://p.example/i.png"});
    sharing->setWebPages({}, {});
    sharing->tweetTextOnly("text");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DesktopSharing, FacebookIsLoggedInAndOpensTheSharePageWithThePost)
{
    SocialSharing *sharing = SocialSharing::instance();
    EXPECT_TRUE(sharing->isFacebookSupported());
    EXPECT_TRUE(sharing->isFacebookLoggedIn());
    // The id given here has to reappear as app_id in the address of a later post.
    sharing->initFacebook("100000000000001", QString());
    const FacebookPost post{"ZAVI Ravuruzed", "Study on the move! All three boards & more.",
                            "https://www.site.example/redirect/?from=app",
                            "https://www.site.example/icons/G.png"};
    sharing->shareFacebook(post);
    ASSERT_EQ(opened.size(), 1);
    const QUrl &url = opened[0];
    EXPECT_EQ(url.host(), "share.example");
    EXPECT_EQ(url.path(), "/dialog/feed");
    EXPECT_EQ(item(url, "app_id"), "100000000000001");
    EXPECT_EQ(item(url, "name"), post.title);
    EXPECT_EQ(item(url, "description"), post.description);
    EXPECT_EQ(item(url, "link"), post.link);
    EXPECT_EQ(item(url, "picture"), post.picture);
    // The post's link serves twice, as the shared link and as the page to return to.
    EXPECT_EQ(item(url, "redirect_uri"), post.link);
    // Checked in encoded form as well, because the decoded comparisons above would not show
    // whether the exclamation mark and blanks were escaped.
    EXPECT_TRUE(url.query(QUrl::FullyEncoded)
                    .contains("description=Study%20on%20the%20move%21%20All%20three%20boards%20%26%20more."));

    QSignalSpy completed(sharing, &SocialSharing::facebookLoginCompleted);
    sharing->loginFacebook({"public_profile"});
    EXPECT_EQ(completed.count(), 0); // answers as an event, like a real log-in
    // wait() runs the event loop for up to a second, which lets the queued answer arrive; it would
    // return false if none came.
    EXPECT_TRUE(completed.wait(1000));
}

TEST_F(DesktopSharing, ImageShareSavesThePictureWhereTheUserChooses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(160, 240, QImage::Format_ARGB32);
    // An unusual solid colour, so a blank or wrongly converted picture would not pass the pixel
    // check on the saved file.
    picture.fill(QColor(0x2f, 0x5d, 0x8a));
    SocialSharing *sharing = SocialSharing::instance();
    ASSERT_TRUE(sharing->isShareSupported());
    sharing->shareImage(
        {"ZAVI Ravuruzed", "My results so far..", false, picture, 380, 512, "ZAVI Ravuruzed results.png"});
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->windowTitle(), "ZAVI Ravuruzed");
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    // The file name given to shareImage is offered as the preselected name; only the ending is
    // compared, as the starting folder may differ.
    EXPECT_TRUE(dialog->selectedFiles()[0].endsWith("/ZAVI Ravuruzed results.png"));

    const QString path = dir.filePath("kept.png");
    // Guarded pointer used to see that the dialog is deleted after use, not merely hidden.
    QPointer<QFileDialog> watch(dialog);
    dialog->selectFile(path);
    // Called by name because QFileDialog's accept() is protected.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(path) && watch.isNull(); }));
    const QImage saved(path, "PNG");
    // The file keeps the picture's own 160 by 240 pixels, not the 380 and 512 passed along with
    // it. PNG is lossless, so the centre pixel at (80, 120) must match exactly.
    EXPECT_EQ(saved.size(), picture.size());
    EXPECT_EQ(saved.pixelColor(80, 120), QColor(0x2f, 0x5d, 0x8a));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DesktopSharing, CancellingTheImageShareWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    SocialSharing::instance()->shareImage({"s", "m", false, picture, 380, 512, "s results.png"});
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    QPointer<QFileDialog> watch(dialog);
    // The dialog points at the empty test folder before it is cancelled, so a file written by
    // mistake would be found there.
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.filePath("s results.png"));
    dialog->reject();
    // Waits for the dialog's deletion, so that anything done on closing has finished before the
    // folder is listed.
    ASSERT_TRUE(testsupport::waitFor([&] { return watch.isNull(); }));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Sharing, RecordingBackendRecordsAndKeepsTheApplicationsPages)
{
    // Set on the instance in use before the recorder is installed, which has to take both pages
    // over.
    SocialSharing::instance()->setWebPages(QUrl("https://c.example/"), QUrl("https://f.example/"));
    RecordingSocialSharing *rec = RecordingSocialSharing::install();
    EXPECT_EQ(SocialSharing::instance(), rec);
    EXPECT_EQ(rec->tweetComposer(), QUrl("https://c.example/"));
    EXPECT_EQ(rec->facebookSharePage(), QUrl("https://f.example/"));
    QList<QUrl> opened;
    Browser::setOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // A plain field decides the answer, so a test can play a user who is logged in or not.
    rec->facebookLoggedIn = false;
    EXPECT_FALSE(rec->isFacebookLoggedIn());
    rec->loginFacebook({"public_profile"});
    // These strings are not valid addresses, which is fine here: the recorder keeps them as given
    // and opens nothing.
    rec->shareFacebook({"t", "d", "l", "p"});
    rec->tweet("text", QImage(2, 2, QImage::Format_ARGB32));
    rec->tweetTextOnly("text");
    rec->shareImage({"s", "m", false, QImage(2, 2, QImage::Format_ARGB32), 380, 512, "f.png"});
    // Five calls were made: log-in, post, tweet, text-only tweet and picture. Asking whether the
    // user is logged in is not recorded.
    ASSERT_EQ(rec->calls.size(), 5);
    EXPECT_EQ(rec->callsOf("loginFacebook")[0].args, QStringList{"public_profile"});
    EXPECT_EQ(rec->callsOf("shareFacebook")[0].post.link, "l");
    EXPECT_EQ(rec->callsOf("tweet")[0].picture.size(), QSize(2, 2));
    EXPECT_EQ(rec->callsOf("shareImage")[0].share.fileName, "f.png");
    EXPECT_TRUE(opened.isEmpty());
    // The opener refers to the local list above, so it is removed before the list goes out of
    // scope.
    Browser::setOpener({});
    SocialSharing::instance()->setWebPages({}, {});
    SocialSharing::setInstance(nullptr);
}
