#include "platform/text/SystemFonts.h"

#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What tells one font file from another without reading it whole: its size, and the revision and
// whole-file checksum adjustment of its 'head' table.
struct FontIdentity {
    qint64 size = 0;
    quint32 revision = 0;
    quint32 checksum = 0;
    bool operator==(const FontIdentity &) const = default;
};

constexpr qsizetype sfntHeaderSize = 12;
constexpr qsizetype tableRecordSize = 16;
constexpr qsizetype headFieldsSize = 12; // version, fontRevision, checkSumAdjustment

quint32 be32(const char *p)
{
    return qFromBigEndian<quint32>(p);
}

// Where the 'head' table lies in a single-face sfnt (TrueType or CFF-flavoured OpenType) whose
// table directory is `directory`; nothing for a collection or anything unreadable.
std::optional<quint32> headOffset(QByteArrayView directory)
{
    if (directory.size() < sfntHeaderSize)
        return std::nullopt;
    const quint32 tag = be32(directory.data());
    if (tag != 0x00010000u && tag != 0x4F54544Fu /* OTTO */ && tag != 0x74727565u /* true */)
        return std::nullopt;
    const qsizetype tables = qFromBigEndian<quint16>(directory.data() + 4);
    if (directory.size() < sfntHeaderSize + tables * tableRecordSize)
        return std::nullopt;
    for (qsizetype i = 0; i < tables; ++i) {
        const char *record = directory.data() + sfntHeaderSize + i * tableRecordSize;
        if (be32(record) == 0x68656164u /* head */)
            return be32(record + 8);
    }
    return std::nullopt;
}

std::optional<FontIdentity> identityOf(QByteArrayView data)
{
    const std::optional<quint32> head = headOffset(data);
    if (!head || qsizetype(*head) > data.size() - headFieldsSize)
        return std::nullopt;
    return FontIdentity{data.size(), be32(data.data() + *head + 4), be32(data.data() + *head + 8)};
}

std::optional<FontIdentity> identityOfFile(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<FontIdentity> identity;
    struct stat status {
    };
    // A face's table directory has a few dozen records at most; one with more is not compared.
    char directory[sfntHeaderSize + 64 * tableRecordSize];
    const ssize_t got = ::fstat(fd, &status) == 0 ? ::pread(fd, directory, sizeof directory, 0) : -1;
    if (got > 0) {
        char fields[headFieldsSize];
        if (const std::optional<quint32> head = headOffset(QByteArrayView(directory, got));
            head && ::pread(fd, fields, sizeof fields, off_t(*head)) == headFieldsSize)
            identity = FontIdentity{qint64(status.st_size), be32(fields + 4), be32(fields + 8)};
    }
    ::close(fd);
    return identity;
}

} // namespace

bool systemHasFont(QByteArrayView fontData)
{
    const std::optional<FontIdentity> wanted = identityOf(fontData);
    if (!wanted)
        return false;
    FcFontSet *system = FcConfigGetFonts(nullptr, FcSetSystem);
    if (!system)
        return false;
    // Fontconfig keeps each face's revision, so only files of the same revision are opened.
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddInteger(pattern, FC_FONTVERSION, int(wanted->revision));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcObjectSet *fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *sets[] = {system};
    FcFontSet *found = FcFontSetList(nullptr, sets, 1, pattern, fields);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    bool has = false;
    for (int i = 0; found && i < found->nfont && !has; ++i) {
        FcChar8 *path = nullptr;
        if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            has = identityOfFile(reinterpret_cast<const char *>(path)) == wanted;
    }
    if (found)
        FcFontSetDestroy(found);
    return has;
}

} // namespace platform
