// The system-copy check against an independent answer: fontconfig's own list of the system's font
// files, compared byte for byte.
#include "platform/text/SystemFonts.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty one, which is why the font
// test asserts that its data is not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether any file of the system's font set holds exactly these bytes.
bool systemHasIdenticalFile(const QByteArray &data)
{
    // A null configuration means the current one. The set and the path strings belong to
    // fontconfig and must not be freed here; the set can be null, which the loop condition covers.
    FcFontSet *system = FcConfigGetFonts(nullptr, FcSetSystem);
    for (int i = 0; system && i < system->nfont; ++i) {
        FcChar8 *path = nullptr;
        if (FcPatternGetString(system->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
            continue;
        const QString file = QFile::decodeName(reinterpret_cast<const char *>(path));
        // Comparing sizes first means that only files of the same length are read.
        if (QFileInfo(file).size() == data.size() && readAll(file) == data)
            return true;
    }
    return false;
}

QString bundledFolder()
{
    return qEnvironmentVariable("PELLITON_SOURCE_DIR") + QStringLiteral("/src/skins/fonts");
}

// Where the 'head' table of a single-face font starts.
qsizetype headOffset(const QByteArray &font)
{
    // The table count is a big-endian 16-bit number at byte 4. The 16-byte records start at byte
    // 12, each with its tag first and the table's offset at byte 8. The font must be whole, as
    // nothing here checks its length.
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const char *record = font.constData() + 12 + 16 * i;
        if (QByteArray(record, 4) == "head")
            return qFromBigEndian<quint32>(record + 8);
    }
    return -1;
}

class BundledFont : public ::testing::TestWithParam<const char *>
{
};

// The expected answer depends on the machine: a face the system lacks must be reported as absent,
// so the test has something to check either way.
TEST_P(BundledFont, IsFoundExactlyWhenTheSystemHasTheSameFile)
{
    const QByteArray data = readAll(bundledFolder() + QLatin1Char('/') + QLatin1String(GetParam()));
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(platform::systemHasFont(data), systemHasIdenticalFile(data));
}

INSTANTIATE_TEST_SUITE_P(Faces, BundledFont,
                         ::testing::Values("LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                           "Roboto-Regular.ttf", "Roboto-Bold.ttf", "ComicNeue-Regular.otf",
                                           "Humor-Sans.ttf", "LeckerliOne-Regular.ttf"),
                         [](const auto &row) {
                             // Test names allow no dots or hyphens: ComicNeue-Regular.otf becomes
                             // ComicNeueRegular.
                             std::string name = row.param;
                             name.erase(name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// Copies that differ from the system's file in what the check reads are never taken for it.
TEST(SystemFonts, AlteredOrBrokenCopiesAreNotTheSystemsFile)
{
    // The copies must come from a face the system does have, since altered copies of any other
    // would be refused anyway and show nothing.
    QByteArray found;
    for (const QString &name : QDir(bundledFolder()).entryList({QStringLiteral("*.ttf")})) {
        const QByteArray data = readAll(bundledFolder() + QLatin1Char('/') + name);
        if (platform::systemHasFont(data)) {
            found = data;
            break;
        }
    }
    if (found.isEmpty())
        GTEST_SKIP() << "the system has none of the bundled faces";
    const qsizetype head = headOffset(found);
    ASSERT_GT(head, 0);

    QByteArray otherChecksum = found;
    // Bytes 8 to 11 of the head table hold the checksum adjustment and bytes 4 to 7 the font
    // revision. Flipping the lowest bit always changes the value and leaves the file's length
    // alone.
    otherChecksum[head + 11] = char(otherChecksum[head + 11] ^ 1);
    QByteArray otherRevision = found;
    otherRevision[head + 7] = char(otherRevision[head + 7] ^ 1);
    QByteArray longer = found + '\0';
    QByteArray collection = found;
    collection.replace(0, 4, "ttcf");
    // Ends six bytes into the head table, partway through the revision.
    QByteArray headPastTheEnd = found.left(head + 6);
    QByteArray tooManyTables = found.left(12);
    // Sets the high byte of the table count, so the bare 12-byte header claims at least 32512
    // tables and has no record for any of them.
    tooManyTables[4] = char(0x7f);

    for (const QByteArray &copy :
         {otherChecksum, otherRevision, longer, collection, headPastTheEnd, tooManyTables, QByteArray()})
        EXPECT_FALSE(platform::systemHasFont(copy)) << copy.size();
}

} // namespace
