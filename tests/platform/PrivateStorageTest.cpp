#include "platform/storage/PrivateStorage.h"

#include "../support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

using platform::PrivateStorage;

struct KeyCase {
    // Becomes the end of the test's name, so it has to be unique in the list and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char *name;
    QString key;
    QString file;
};

class StorageKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(StorageKeys, FileNameStaysInsideTheFolder)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(PrivateStorage::fileNameForKey(c.key), c.file);
    testsupport::ScopedStorage storage;
    const QString path = PrivateStorage::pathForKey(c.key);
    // The folder part of the path must be exactly the storage folder; a separator surviving from
    // the key would move the file to another one.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(storage.path()).absolutePath());
}

// Bytes that could act in a path are written as % and two hex digits. In "../../etc/passwd" the
// leading dot becomes %2E and each slash %2F, while later dots stay. The percent sign is encoded
// too, so "50%" gives "50%25" and cannot be confused with an encoded byte. Non-ASCII text is
// encoded by its UTF-8 bytes: é gives %C3%A9. An empty key still gets a usable name, "%00".
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageKeys,
    ::testing::Values(KeyCase{"plain", "PLCategoryRiversAQA", "PLCategoryRiversAQA"},
                      KeyCase{"free", "free_CoastsEdexcel_percentages", "free_CoastsEdexcel_percentages"},
                      KeyCase{"blank_inside", "Rivers and Floods", "Rivers and Floods"},
                      KeyCase{"slash", "../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
                      KeyCase{"dotdot", "..", "%2E.%00"}, KeyCase{"backslash", "a\\b", "a%5Cb"},
                      KeyCase{"percent", "50%", "50%25"},
                      KeyCase{"non_ascii", QString::fromUtf8("Caf\xc3\xa9"), "Caf%C3%A9"},
                      KeyCase{"empty", "", "%00"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PrivateStorage, WriteReadReplaceAndMissing)
{
    testsupport::ScopedStorage storage;
    // A missing key gives no value at all, which keeps it apart from a key stored with empty
    // content.
    EXPECT_FALSE(PrivateStorage::read("OPTIONS").has_value());
    EXPECT_FALSE(PrivateStorage::exists("OPTIONS"));
    ASSERT_TRUE(PrivateStorage::write("OPTIONS", "one"));
    ASSERT_TRUE(PrivateStorage::write("OPTIONS", "two"));
    EXPECT_EQ(PrivateStorage::read("OPTIONS").value(), QByteArray("two"));
    // No temporary file is left beside the stored one.
    EXPECT_EQ(QDir(storage.path()).entryList(QDir::Files), QStringList{"OPTIONS"});
}

// A file up to the bound reads whole; one byte more and it is damaged, and is not read.
TEST(PrivateStorage, FilesUpToTheBoundAreRead)
{
    testsupport::ScopedStorage storage;
    QFile file(PrivateStorage::pathForKey("PLCategoryRiversAQA"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(PrivateStorage::MaxFileSize));
    file.close();
    const std::optional<QByteArray> whole = PrivateStorage::read("PLCategoryRiversAQA");
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), PrivateStorage::MaxFileSize);
    ASSERT_TRUE(file.resize(PrivateStorage::MaxFileSize + 1));
    EXPECT_FALSE(PrivateStorage::read("PLCategoryRiversAQA").has_value());
    EXPECT_EQ(PrivateStorage::readFile("PLCategoryRiversAQA").status, PrivateStorage::ReadResult::Damaged);
}

// A read tells a missing file from one that is there but cannot be taken as the key's content.
TEST(PrivateStorage, ReadTellsMissingFromDamaged)
{
    testsupport::ScopedStorage storage;
    EXPECT_EQ(PrivateStorage::readFile("OPTIONS").status, PrivateStorage::ReadResult::Missing);
    ASSERT_TRUE(PrivateStorage::write("OPTIONS", "one"));
    const PrivateStorage::ReadResult read = PrivateStorage::readFile("OPTIONS");
    EXPECT_EQ(read.status, PrivateStorage::ReadResult::Read);
    EXPECT_EQ(read.bytes, QByteArray("one"));
    ASSERT_TRUE(PrivateStorage::remove("OPTIONS"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PrivateStorage::pathForKey("OPTIONS")).constData(), 0600), 0);
    EXPECT_EQ(PrivateStorage::readFile("OPTIONS").status, PrivateStorage::ReadResult::Damaged);
    // A link that leads nowhere is an entry all the same: damaged, not missing.
    ASSERT_TRUE(PrivateStorage::remove("OPTIONS"));
    ASSERT_TRUE(QFile::link(QDir(storage.path()).filePath("nowhere"), PrivateStorage::pathForKey("OPTIONS")));
    EXPECT_TRUE(PrivateStorage::exists("OPTIONS"));
    EXPECT_EQ(PrivateStorage::readFile("OPTIONS").status, PrivateStorage::ReadResult::Damaged);
}

TEST(PrivateStorage, LongKeysAreShortenedDistinctly)
{
    // Both keys have 301 characters and differ only in the last, so simply cutting them at the
    // limit of 180 would make them share one file.
    const QString a = QString(300, 'a') + "1";
    const QString b = QString(300, 'a') + "2";
    EXPECT_LE(PrivateStorage::fileNameForKey(a).size(), 180);
    EXPECT_NE(PrivateStorage::fileNameForKey(a), PrivateStorage::fileNameForKey(b));
}

// A write that nobody waits for: its file is in place before anything else reads or writes the
// storage, and before the event loop goes on; until then the old content stays.
struct SoonCase {
    const char *name;
    // The action that has to bring the pending write to disk; the test checks the file right after
    // it.
    std::function<void()> then;
};

class WriteSoon : public ::testing::TestWithParam<SoonCase>
{
};

TEST_P(WriteSoon, PutsTheFileInPlaceBeforeAnythingElse)
{
    testsupport::ScopedStorage storage;
    ASSERT_TRUE(PrivateStorage::write("RATING", "old"));
    PrivateStorage::writeSoon("RATING", "new");
    GetParam().then();
    // Opened directly rather than through PrivateStorage::read, which would itself finish the
    // pending write and hide an action that failed to.
    QFile file(QDir(storage.path()).filePath("RATING"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));
    // Hidden files are listed too, so a leftover temporary file would be seen.
    EXPECT_EQ(QDir(storage.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"RATING"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteSoon,
    ::testing::Values(SoonCase{"eventLoop", [] { QCoreApplication::processEvents(); }},
                      SoonCase{"read", [] { EXPECT_EQ(PrivateStorage::read("RATING").value(), "new"); }},
                      SoonCase{"otherWrite",
                               [] {
                                   EXPECT_TRUE(PrivateStorage::write("OTHER", "x"));
                                   // Removed again because the test expects RATING to be the only
                                   // file in the folder.
                                   PrivateStorage::remove("OTHER");
                               }},
                      SoonCase{"otherSoon",
                               [] {
                                   PrivateStorage::writeSoon("OTHER", "x");
                                   PrivateStorage::finishPendingWrites();
                                   PrivateStorage::remove("OTHER");
                               }},
                      SoonCase{"sameKeyAgain",
                               [] {
                                   // Two further writes to the same key before the event loop
                                   // runs: the last content, "new", has to win over "newer" and
                                   // over the one already pending.
                                   PrivateStorage::writeSoon("RATING", "newer");
                                   PrivateStorage::writeSoon("RATING", "new");
                                   QCoreApplication::processEvents();
                               }},
                      SoonCase{"exists", [] { EXPECT_TRUE(PrivateStorage::exists("RATING")); }}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PrivateStorage, WriteSoonIntoAFolderThatCannotBeMadeWritesNothing)
{
    testsupport::ScopedStorage storage;
    // A plain file stands where a parent folder would be needed, so creating "blocked/inside"
    // fails whatever the user's permissions are.
    QFile blocker(QDir(storage.path()).filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PrivateStorage::setRoot(QDir(storage.path()).filePath("blocked/inside"));
    PrivateStorage::writeSoon("RATING", "new");
    QCoreApplication::processEvents();
    EXPECT_FALSE(PrivateStorage::read("RATING").has_value());
    // The root is static, so it is pointed back at the scope's own folder before that scope ends.
    PrivateStorage::setRoot(storage.path());
}
