#include "model/DataPersistence.h"
#include "model/CollectionOfBoardPapers.h"
#include "model/UserProfile.h"
#include "platform/amf/Amf.h"
#include "platform/storage/PrivateStorage.h"

#include "../support/TestSupport.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

using platform::PrivateStorage;

class DataPersistenceTest : public ::testing::Test
{
protected:
    testsupport::ScopedStorage storage;
    DataPersistence store;
};

TEST_F(DataPersistenceTest, MissingKeyReadsEmptyAndCreatesNothing)
{
    EXPECT_TRUE(store.readData("OPTIONS").isEmpty());
    EXPECT_TRUE(QDir(storage.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DataPersistenceTest, EmptyListIsStoredAsAFile)
{
    ASSERT_TRUE(store.saveData({}, "PLCategories"));
    EXPECT_TRUE(PrivateStorage::exists("PLCategories"));
    EXPECT_TRUE(store.readData("PLCategories").isEmpty());
}

TEST_F(DataPersistenceTest, RecordsTextsFlagsAndDatesRoundTrip)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1425737109000, Qt::UTC);
    const QVariantMap question{
        {"QUESTION", "What is a meander?"}, {"ANSWER", "A bend in a river"}, {"IMAGE", ""}, {"INDEX", "12"}};
    ASSERT_TRUE(store.saveData({question, "AQA", true, 70, when}, "mixed"));
    const QVariantList back = store.readData("mixed");
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[0].toMap(), question);
    EXPECT_EQ(back[1].toString(), "AQA");
    EXPECT_EQ(back[2].toBool(), true);
    EXPECT_EQ(back[3].toInt(), 70);
    EXPECT_EQ(back[4].toDateTime(), when);
}

TEST_F(DataPersistenceTest, TypedRecordsReadBackAsTheirTypes)
{
    UserProfile profile;
    profile.setUsername("sam");
    profile.setRegistered(true);
    profile.setFirstName("Sam");
    profile.setLastName("Jones");
    ASSERT_TRUE(store.saveData({QVariant::fromValue(profile)}, "MEMBER_PROFILE_FILENAME"));
    const QVariantList p = store.readData("MEMBER_PROFILE_FILENAME");
    ASSERT_EQ(p.size(), 1);
    ASSERT_EQ(p[0].metaType(), QMetaType::fromType<UserProfile>());
    EXPECT_EQ(p[0].value<UserProfile>(), profile);
    EXPECT_TRUE(p[0].value<UserProfile>().email().isNull());

    Paper paper;
    paper.setUrl("http://127.0.0.1/papers/aqa-2014-1.pdf");
    paper.setTitle("Paper 1: Physical Geography");
    paper.setSection("Physical");
    Year y2014;
    y2014.setTheDate("2014");
    y2014.addPaper(paper);
    y2014.addPaper(paper);
    Year y2013;
    y2013.setTheDate("2013");
    CollectionOfBoardPapers papers;
    papers.setBoard("AQA");
    papers.setPapers({y2014, y2013});
    ASSERT_TRUE(store.saveData({QVariant::fromValue(papers)}, "AQAPapers"));
    const QVariantList c = store.readData("AQAPapers");
    ASSERT_EQ(c.size(), 1);
    ASSERT_EQ(c[0].metaType(), QMetaType::fromType<CollectionOfBoardPapers>());
    EXPECT_EQ(c[0].value<CollectionOfBoardPapers>(), papers);
}

TEST_F(DataPersistenceTest, UnregisteredClassReadsAsAnonymousObject)
{
    // Written by hand: a typed object of a class this program does not know.
    const QByteArray bytes = QByteArray::fromHex("0a0b01") + QByteArray::fromHex("0b76616c7565") +
                             QByteArray::fromHex("0903010a13") + QByteArray("\x0fUnknown", 8) +
                             QByteArray::fromHex("11757365726e616d65") + QByteArray::fromHex("060378") +
                             QByteArray::fromHex("01");
    ASSERT_TRUE(PrivateStorage::write("MEMBER_PROFILE_FILENAME", bytes));
    const QVariantList p = store.readData("MEMBER_PROFILE_FILENAME");
    ASSERT_EQ(p.size(), 1);
    EXPECT_NE(p[0].metaType(), QMetaType::fromType<UserProfile>());
    EXPECT_EQ(p[0].toMap().value("username").toString(), "x");
}

struct DamagedCase {
    const char *name;
    QByteArray bytes;
};

class DamagedFiles : public DataPersistenceTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedFiles, ReadAsEmptyList)
{
    ASSERT_TRUE(PrivateStorage::write("PLCategories", GetParam().bytes));
    EXPECT_TRUE(store.readData("PLCategories").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    ::testing::Values(DamagedCase{"empty_file", QByteArray()},
                      DamagedCase{"text_file", QByteArray("hello world")},
                      DamagedCase{"truncated", QByteArray::fromHex("0a0b010b76616c75650903")},
                      DamagedCase{"a_string_not_an_object", QByteArray::fromHex("060b68656c6c6f")},
                      DamagedCase{"value_not_a_list", QByteArray::fromHex("0a0b010b76616c7565040501")},
                      DamagedCase{"no_value_member", QByteArray::fromHex("0a0b0107666f6f040501")}),
    [](const auto &row) { return std::string(row.param.name); });
