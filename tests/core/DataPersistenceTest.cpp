#include "model/DataPersistence.h"
#include "model/CollectionOfBoardPapers.h"
#include "model/UserProfile.h"
#include "platform/amf/Amf.h"
#include "platform/storage/PrivateStorage.h"

#include "../support/TestSupport.h"
#include "StorageSaveLoop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

using platform::PrivateStorage;

class DataPersistenceTest : public ::testing::Test
{
protected:
    // Declared before the store, so the redirected folder exists first and is removed last.
    testsupport::ScopedStorage storage;
    DataPersistence store;
};

TEST_F(DataPersistenceTest, MissingKeyReadsEmptyAndCreatesNothing)
{
    EXPECT_TRUE(store.readData("OPTIONS").isEmpty());
    // Reading must not leave an empty file behind, because a stored empty list and a missing key
    // are told apart by the file.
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
    // Fatal, because the checks below index five elements.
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
    // Comparing the meta type shows that the record came back as its class. A plain map with the
    // same members would fail here.
    ASSERT_EQ(p[0].metaType(), QMetaType::fromType<UserProfile>());
    EXPECT_EQ(p[0].value<UserProfile>(), profile);
    // The e-mail was never set. It has to come back null, not as an empty text.
    EXPECT_TRUE(p[0].value<UserProfile>().email().isNull());

    Paper paper;
    paper.setUrl("http://127.0.0.1/papers/aqa-2014-1.pdf");
    paper.setTitle("Paper 1: Physical Geography");
    paper.setSection("Physical");
    Year y2014;
    y2014.setTheDate("2014");
    y2014.addPaper(paper);
    // The same paper twice, and below a year with no papers: duplicates and empty lists have to
    // survive the trip.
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
    // The outer object has a member "value" (0b is length 5) holding a list of one. Its element
    // starts with 0a 13, where 13 means traits given inline with one sealed member, followed by
    // the class name of length 7. The member username has the value "x", and the last 01 ends the
    // outer object.
    ASSERT_TRUE(PrivateStorage::write("MEMBER_PROFILE_FILENAME", bytes));
    const QVariantList p = store.readData("MEMBER_PROFILE_FILENAME");
    ASSERT_EQ(p.size(), 1);
    // The class name is dropped but the members are kept, so data of an unknown class stays
    // readable as a map.
    EXPECT_NE(p[0].metaType(), QMetaType::fromType<UserProfile>());
    EXPECT_EQ(p[0].toMap().value("username").toString(), "x");
}

struct DamagedCase {
    const char *name;
    QByteArray bytes;
};

// The fixture is already a testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in Test a second time.
class DamagedFiles : public DataPersistenceTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedFiles, ReadAsEmptyList)
{
    // Written past DataPersistence, which would not produce such bytes itself.
    ASSERT_TRUE(PrivateStorage::write("PLCategories", GetParam().bytes));
    EXPECT_TRUE(store.readData("PLCategories").isEmpty());
}

// The first three rows are not complete AMF3. The other three decode without error but have the
// wrong shape: a bare string, a "value" that is the integer 5, and an object whose one member is
// "foo".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    ::testing::Values(DamagedCase{"empty_file", QByteArray()},
                      DamagedCase{"text_file", QByteArray("hello world")},
                      DamagedCase{"truncated", QByteArray::fromHex("0a0b010b76616c75650903")},
                      DamagedCase{"a_string_not_an_object", QByteArray::fromHex("060b68656c6c6f")},
                      DamagedCase{"value_not_a_list", QByteArray::fromHex("0a0b010b76616c7565040501")},
                      DamagedCase{"no_value_member", QByteArray::fromHex("0a0b0107666f6f040501")}),
    [](const auto &row) { return std::string(row.param.name); });

namespace {

// Something other than a regular file of the folder in a key's place, or a file over the bound:
// a read takes it as damaged, with a warning that says why, and opens nothing that it names. Each
// read runs in a child with a deadline, so that a read that waits on a FIFO or reads /dev/zero
// without end fails here instead of stalling the suite.
struct EntryCase {
    const char *name;
    // Puts the entry at `path`; `outside` is a folder out of the storage. False: cannot here.
    std::function<bool(const QByteArray &path, const QString &outside)> place;
    const char *why;
    // Whether a save can put a file in its place (a rename cannot replace a directory).
    bool saveReplaces = true;
};

// A stored list ["AQA"], readable as any key's content.
QByteArray storedList()
{
    return platform::amf::encodeAmf3(
               QVariantMap{{QStringLiteral("value"), QVariantList{QStringLiteral("AQA")}}})
        .bytes;
}

bool linkTo(const QString &target, const QByteArray &path)
{
    return ::symlink(QFile::encodeName(target).constData(), path.constData()) == 0;
}

// A well-formed stored list whose one text is `length` bytes long: a file just over that size.
bool placeLongList(const QByteArray &path, qint64 length)
{
    const quint32 u29 = quint32(length << 1 | 1);
    QByteArray head = QByteArray::fromHex("0a0b010b76616c756509030106");
    head.append(char((u29 >> 22 & 0x7f) | 0x80)).append(char((u29 >> 15 & 0x7f) | 0x80));
    head.append(char((u29 >> 8 & 0x7f) | 0x80)).append(char(u29 & 0xff));
    QFile file(QFile::decodeName(path));
    // The text is a hole of zero bytes: the file takes almost no room on the disk.
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.resize(head.size() + length) && file.seek(head.size() + length) && file.write("\x01", 1) == 1;
}

const EntryCase entryCases[] = {
    {"fifo", [](const QByteArray &path, const QString &) { return ::mkfifo(path.constData(), 0600) == 0; },
     "a FIFO, not a regular file"},
    {"device",
     [](const QByteArray &path, const QString &) {
         return ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
     },
     "a device, not a regular file"},
    {"link_to_dev_zero", [](const QByteArray &path, const QString &) { return linkTo("/dev/zero", path); },
     "a symbolic link, not a regular file"},
    {"directory",
     [](const QByteArray &path, const QString &) { return ::mkdir(path.constData(), 0700) == 0; },
     "a directory, not a regular file", false},
    {"link_to_a_file_outside",
     [](const QByteArray &path, const QString &outside) {
         QFile file(QDir(outside).filePath("stored"));
         return file.open(QIODevice::WriteOnly) && file.write(storedList()) > 0 &&
                linkTo(file.fileName(), path);
     },
     "a symbolic link, not a regular file"},
    {"link_to_a_fifo_outside",
     [](const QByteArray &path, const QString &outside) {
         const QString fifo = QDir(outside).filePath("fifo");
         return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && linkTo(fifo, path);
     },
     "a symbolic link, not a regular file"},
    {"over_the_bound",
     [](const QByteArray &path, const QString &) { return placeLongList(path, PrivateStorage::MaxFileSize); },
     "larger than 67108864 bytes"},
};

struct KeyCase {
    const char *name;
    const char *key;
};

const KeyCase readKeys[] = {{"options_read_at_start", "OPTIONS"},
                            {"question_cache", "PLCategoryRiversAQA"},
                            {"history", "RiversAQA_percentages"}};

void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.key;
}

void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

class NotARegularFile : public DataPersistenceTest,
                        public ::testing::WithParamInterface<std::tuple<KeyCase, EntryCase>>
{
};

QString &lastWarning()
{
    static QString text;
    return text;
}

} // namespace

TEST_P(NotARegularFile, ReadsAsDamagedWithAWarning)
{
    const auto &[key, entry] = GetParam();
    QTemporaryDir outside;
    if (!entry.place(QFile::encodeName(PrivateStorage::pathForKey(key.key)), outside.path()))
        GTEST_SKIP() << "cannot make " << entry.name << " here: " << std::strerror(errno);
    const int code = testsupport::exitCodeInChild([&] {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                lastWarning() = text;
        });
        if (!store.readData(key.key).isEmpty())
            return 1;
        return lastWarning() == QStringLiteral("stored file %1 cannot be read: %2").arg(key.key, entry.why)
                   ? 0
                   : 2;
    });
    EXPECT_EQ(code, 0) << (code == testsupport::ChildHung      ? "the read waits"
                           : code == testsupport::ChildCrashed ? "the read crashed (out of memory?)"
                           : code == 1                         ? "the read took the entry as a stored list"
                                                               : "no warning, or another one");
    // The save rule stands: a regular file of the folder takes the entry's place.
    if (entry.saveReplaces) {
        ASSERT_TRUE(store.saveData({QStringLiteral("Edexcel")}, key.key));
        EXPECT_EQ(store.readData(key.key), QVariantList{QStringLiteral("Edexcel")});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NotARegularFile,
                         ::testing::Combine(::testing::ValuesIn(readKeys), ::testing::ValuesIn(entryCases)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// A save killed at any moment leaves the old list or the new one, never a damaged or empty file.
TEST_F(DataPersistenceTest, KilledSavesLeaveTheOldOrTheNewList)
{
    const QString key = QStringLiteral("PLCategoryRiversAQA");
    const QString program = testsupport::binaryDir() + QStringLiteral("/tests/core/storage_save_loop");
    // A fixed seed gives the same series of delays on each run, although the moment a kill lands
    // still depends on the scheduler.
    QRandomGenerator random(20241226);
    const QVariantList first = saveLoopList(QStringLiteral("old-"));
    const QVariantList second = saveLoopList(QStringLiteral("new-"));
    int sawNew = 0;
    for (int round = 0; round < 100; ++round) {
        QProcess child;
        child.start(program, {storage.path(), key});
        // The child's first output is the signal that it is under way. By then one of the two
        // lists has to be stored already, since the check below expects one even in round 0.
        ASSERT_TRUE(child.waitForReadyRead(10000)) << "round " << round;
        // Up to 20 ms, to spread the kills over different points of a save.
        QThread::usleep(random.bounded(20000));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up or finish its write.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        // A child that ended by itself would make the round meaningless, so that counts as a
        // failure.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "round " << round << ": not killed while saving";
        // Files left over from killed saves stay in the folder from round to round and must not
        // disturb this read.
        const QVariantList stored = store.readData(key);
        ASSERT_TRUE(stored == first || stored == second)
            << "round " << round << ": " << stored.size() << " elements";
        sawNew += stored == second;
    }
    // The kills landed at different moments of the loop.
    EXPECT_GT(sawNew, 0);
    EXPECT_LT(sawNew, 100);
}

// A key whose file is a symbolic link out of the folder: the save replaces the link with a file
// of its own, and what the link pointed to stays as it was.
TEST_F(DataPersistenceTest, SaveReplacesASymbolicLinkAndLeavesItsTargetAlone)
{
    QTemporaryDir outside;
    const QString victim = QDir(outside.path()).filePath(QStringLiteral("notes.txt"));
    {
        // The inner scope closes the file, so its text is on the file system before the save runs.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    const QString key = QStringLiteral("OPTIONS");
    // The link sits at the path where the store keeps this key. A save that opened that path for
    // writing would follow it and overwrite notes.txt.
    ASSERT_TRUE(QFile::link(victim, PrivateStorage::pathForKey(key)));

    ASSERT_TRUE(store.saveData({QStringLiteral("AQA"), QString(), QString()}, key));

    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's own file"));
    const QFileInfo stored(PrivateStorage::pathForKey(key));
    EXPECT_FALSE(stored.isSymLink());
    EXPECT_TRUE(stored.isFile());
    EXPECT_EQ(store.readData(key), (QVariantList{QStringLiteral("AQA"), QString(), QString()}));
}

// What reaches the disk before and after the rename, as the system calls show it: the new file
// is flushed before it takes the key's name, and the folder after, so that a power cut cannot
// leave an empty or partial file. Traced with strace (scripts/install-deps).
TEST_F(DataPersistenceTest, SaveFlushesTheFileBeforeTheRenameAndTheFolderAfter)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace is not on PATH (scripts/install-deps)";
    QTemporaryDir traceDir;
    const QString trace = traceDir.filePath(QStringLiteral("trace"));
    const QString key = QStringLiteral("PLCategories");
    QProcess child;
    // With -f the program's threads are traced too, and -o sends the trace to a file, apart from
    // the program's own stderr.
    child.start(strace, {QStringLiteral("-f"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                         QStringLiteral("trace=openat,fsync,fdatasync,rename,renameat,renameat2"),
                         testsupport::binaryDir() + QStringLiteral("/tests/core/storage_save_loop"),
                         storage.path(), key, QStringLiteral("--once")});
    ASSERT_TRUE(child.waitForFinished(30000));
    // strace passes on the exit code of the program it runs, so this covers the saves as well.
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    // Per rename onto the key's file: was its source flushed after it was opened, and was the
    // folder flushed after it?
    const QString target = PrivateStorage::pathForKey(key);
    // Captures path, flags and descriptor. A failed open returns -1, which \d+ does not match, so
    // it is ignored.
    const QRegularExpression opened(QStringLiteral(R"re(openat\(AT_FDCWD, "([^"]+)", ([^)]*)\) = (\d+))re"));
    // Matches fsync and fdatasync. strace may pad the result column, hence the one or more spaces
    // before the equals sign.
    const QRegularExpression flushed(QStringLiteral(R"re(f(?:data)?sync\((\d+)\) += 0)re"));
    const QRegularExpression renamed(
        QStringLiteral(R"re(rename\w*\(.*"([^"]+)",.*"([^"]+)"(?:, \w+)?\) = 0)re"));
    // Maps a descriptor to the path it was last opened for. Numbers are reused after a close, so
    // the trace has to be read in order, with a later open replacing the entry.
    QMap<int, QString> openFiles;
    QSet<QString> flushedFiles;
    int renames = 0;
    bool folderFlushPending = false;
    int folderFlushes = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (const auto m = opened.match(line); m.hasMatch()) {
            // Folders get a "dir:" prefix, so that flushing the folder cannot be taken for
            // flushing a file.
            openFiles[m.captured(3).toInt()] = m.captured(2).contains(QLatin1String("O_DIRECTORY"))
                                                   ? QStringLiteral("dir:") + m.captured(1)
                                                   : m.captured(1);
        } else if (const auto f = flushed.match(line); f.hasMatch()) {
            const QString what = openFiles.value(f.captured(1).toInt());
            flushedFiles << what;
            // Counts a folder flush only while a rename is waiting for one. A flush that came
            // before the rename would not make the new name durable.
            if (folderFlushPending && what == QStringLiteral("dir:") + storage.path()) {
                folderFlushPending = false;
                ++folderFlushes;
            }
        } else if (const auto r = renamed.match(line); r.hasMatch() && r.captured(2) == target) {
            ++renames;
            // The source path must have been flushed by now. Otherwise the new name could survive
            // a power cut while the contents do not.
            EXPECT_TRUE(flushedFiles.contains(r.captured(1))) << "renamed unflushed: " << line.toStdString();
            EXPECT_FALSE(folderFlushPending) << "the folder was not flushed after the last rename";
            // From here until the folder is flushed the rename is not secured. A second rename in
            // that state fails the check above.
            folderFlushPending = true;
        }
    }
    // The run with --once is expected to save the key twice. The exact count also fails the test
    // if the patterns stop matching the trace, when the checks in the loop would pass without
    // being reached.
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(folderFlushes, 2);
    // The loop looks at this only at the next rename, so the last one is checked here.
    EXPECT_FALSE(folderFlushPending);
}
