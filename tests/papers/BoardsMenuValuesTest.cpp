// The past-papers screen's pure parts: its layout value, file keys, list rows and viewer addresses.
#include "model/BoardsMenuOrientationValues.h"
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "views/BoardsMenu.h"
#include "views/PaperWebView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The name of a table row, from its `name`.
struct RowName {
    // One functor serves all four tables below, because the template needs nothing of a row but
    // its `name`. GoogleTest builds the test's full name from the result, so within one table the
    // names must be unique and hold only letters, digits and underscores; a space or a repeated
    // name would stop the suite from registering.
    template <class T> std::string operator()(const ::testing::TestParamInfo<T> &row) const
    {
        return row.param.name;
    }
};

struct ScaleRow {
    const char *name;
    const char *orientation;
    double sx;
    double expected; // NaN: not set
};

class PaddyScale : public ::testing::TestWithParam<ScaleRow>
{
protected:
    // The tests write to static fields of Constants, which outlive the fixture. TearDown also runs
    // after a failed check, so the next test starts from the start values either way.
    void TearDown() override { Constants::resetToStartValues(); }
};

// The factor depends on the orientation text and scales with sx: 0.55 * 1.5 = 0.825 in landscape
// and 1.09 * 1.5 = 1.635 in portrait. Another text, such as "NOT SET", gives NaN rather than a
// default.
TEST_P(PaddyScale, ByOrientation)
{
    const ScaleRow &row = GetParam();
    Constants::ORIENTATION = QString::fromLatin1(row.orientation);
    BoardsMenuOrientationValues values;
    values.scaleFactorX = row.sx;
    // NaN is unequal to itself, so a comparison with the expected value could not pass for the row
    // that is not set; it needs its own branch.
    if (std::isnan(row.expected))
        EXPECT_TRUE(std::isnan(values.paddyScale()));
    else
        EXPECT_DOUBLE_EQ(values.paddyScale(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(BoardsMenuValues, PaddyScale,
                         ::testing::Values(ScaleRow{"landscape", "Landscape", 1.5, 0.55 * 1.5},
                                           ScaleRow{"portrait", "Portrait", 1.5, 1.09 * 1.5},
                                           ScaleRow{"notSet", "NOT SET", 1.5, std::nan("")}),
                         RowName());

Paper paper(const QString &title, const QString &url, const QString &section = QStringLiteral("Physical"))
{
    Paper p;
    p.setTitle(title);
    p.setUrl(url);
    p.setSection(section);
    return p;
}

// The years go in as 2015 before 2013 and the papers as Unit 2 before Unit 1, so sorting by date
// or by title would fail the comparison.
TEST(BoardsMenuRows, EachYearHeaderThenItsPapersInTheCollectionsOrder)
{
    Year later;
    later.setTheDate(QStringLiteral("2015"));
    later.addPaper(
        paper(QStringLiteral("Unit 2"), QStringLiteral("http://h/2015-2.pdf"), QStringLiteral("Human")));
    later.addPaper(paper(QStringLiteral("Unit 1"), QStringLiteral("http://h/2015-1.pdf")));
    Year earlier;
    earlier.setTheDate(QStringLiteral("2013"));
    earlier.addPaper(paper(QStringLiteral("Unit 1"), QStringLiteral("http://h/2013-1.pdf")));
    CollectionOfBoardPapers collection;
    collection.setPapers({later, earlier});

    // A header row holds just "section" and a paper row just "label" and "url". The maps are
    // compared whole, so a further key, such as the paper's own section "Human", would fail too.
    const QVariantList expected = {
        QVariantMap{{"section", "2015"}},
        QVariantMap{{"label", "Unit 2"}, {"url", "http://h/2015-2.pdf"}},
        QVariantMap{{"label", "Unit 1"}, {"url", "http://h/2015-1.pdf"}},
        QVariantMap{{"section", "2013"}},
        QVariantMap{{"label", "Unit 1"}, {"url", "http://h/2013-1.pdf"}},
    };
    EXPECT_EQ(BoardsMenu::rowsOf(collection), expected);
    // An empty collection gives an empty list, not a lone header.
    EXPECT_TRUE(BoardsMenu::rowsOf(CollectionOfBoardPapers()).isEmpty());
}

struct KeyRow {
    const char *name;
    const char *tier1;
    const char *tier2;
    const char *papers;
    const char *date;
};

class PapersKeys : public ::testing::TestWithParam<KeyRow>
{
protected:
    // The tier choices are static as well, so without this reset "HigherTriple" would carry over
    // into keys built by later tests.
    void TearDown() override { Constants::resetToStartValues(); }
};

// The tiers close both keys: the date key is "EdexcelPapersDateHigherTriple", with "Date" before
// the tiers. With both tiers empty nothing is added, not even a separator.
TEST_P(PapersKeys, BoardThenPapersThenTiers)
{
    const KeyRow &row = GetParam();
    // The key functions take the board alone and read the tiers from Constants, so both choices
    // must be set before the calls.
    Constants::TIER1_CHOICE = QString::fromLatin1(row.tier1);
    Constants::TIER2_CHOICE = QString::fromLatin1(row.tier2);
    EXPECT_EQ(BoardsMenu::papersKey(QStringLiteral("Edexcel")), QString::fromLatin1(row.papers));
    EXPECT_EQ(BoardsMenu::papersDateKey(QStringLiteral("Edexcel")), QString::fromLatin1(row.date));
}

INSTANTIATE_TEST_SUITE_P(BoardsMenuValues, PapersKeys,
                         ::testing::Values(KeyRow{"noTiers", "", "", "EdexcelPapers", "EdexcelPapersDate"},
                                           KeyRow{"twoTiers", "Higher", "Triple", "EdexcelPapersHigherTriple",
                                                  "EdexcelPapersDateHigherTriple"}),
                         RowName());

struct AddressRow {
    const char *name;
    const char *runtime; // the runtime's version text: "IOS ..." on Apple devices
    const char *paper;
    const char *expected;
};

class ViewerAddress : public ::testing::TestWithParam<AddressRow>
{
protected:
    // The viewer's root is set on top of freshly loaded settings, so the expected addresses rest
    // on this host and not on the edition's own value. The root ends in a slash, and "viewer?url="
    // follows it directly.
    void SetUp() override
    {
        EditionSettings::load();
        EditionSettings::setValue(QStringLiteral("documentViewerRoot"),
                                  QStringLiteral("https://viewer.example/"));
    }
    // Settings and version text are both static. An empty version text counts as a device that is
    // not Apple's, as the last row of the table shows.
    void TearDown() override
    {
        Constants::setRuntimeVersion(QString());
        EditionSettings::load();
    }
};

// The paper's address goes into the result as it stands: the space in "aqa 2014.pdf", the "%20"
// and the "?v=2&x=y" are neither escaped nor decoded. The fragment comes last, behind the paper's
// own query.
TEST_P(ViewerAddress, ByPlatform)
{
    const AddressRow &row = GetParam();
    Constants::setRuntimeVersion(QString::fromLatin1(row.runtime));
    EXPECT_EQ(BoardsMenu::viewerAddress(QString::fromLatin1(row.paper)), QString::fromLatin1(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    BoardsMenuValues, ViewerAddress,
    ::testing::Values(
        AddressRow{"apple", "IOS 9.3", "http://papers.example/aqa 2014.pdf",
                   "http://papers.example/aqa 2014.pdf#toolbar=0&navpanes=0"},
        AddressRow{"googlePlay", "Android 4.4", "http://papers.example/aqa-2014.pdf?v=2&x=y",
                   "https://viewer.example/viewer?url=http://papers.example/aqa-2014.pdf?v=2&x=y"
                   "#toolbar=0&navpanes=0"},
        AddressRow{"googlePlayIsEveryOtherDevice", "", "https://p.example/a%20b.pdf",
                   "https://viewer.example/viewer?url=https://p.example/a%20b.pdf#toolbar=0&navpanes=0"}),
    RowName());

struct SchemeRow {
    const char *name;
    const char *address;
    bool opens;
};

class PaperAddress : public ::testing::TestWithParam<SchemeRow>
{
};

TEST_P(PaperAddress, OnlyHttpAndHttpsWithAHostOpen)
{
    EXPECT_EQ(PaperWebView::isWebAddress(QUrl(QString::fromLatin1(GetParam().address))), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(BoardsMenuValues, PaperAddress,
                         ::testing::Values(SchemeRow{"http", "http://papers.example/a.pdf", true},
                                           SchemeRow{"https", "https://papers.example/a.pdf", true},
                                           SchemeRow{"upperCaseScheme", "HTTPS://papers.example/a.pdf", true},
                                           SchemeRow{"file", "file:///etc/passwd", false},
                                           SchemeRow{"javascript", "javascript:alert(1)", false},
                                           SchemeRow{"data", "data:application/pdf;base64,JVBERi0=", false},
                                           SchemeRow{"ftp", "ftp://papers.example/a.pdf", false},
                                           SchemeRow{"noHost", "http:///a.pdf", false},
                                           SchemeRow{"relative", "papers/a.pdf", false},
                                           SchemeRow{"empty", "", false}),
                         RowName());

} // namespace
