#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The application's private storage folder: named files, each read and written whole.
class PrivateStorage
{
public:
    // The folder in use: the one set by setRoot, else the platform's application data folder.
    static QString root();
    // Points storage at `dir` (the --storage option, tests); an empty text restores the default.
    static void setRoot(const QString &dir);

    // The file name that stores `key`. Keys come from the content server, so anything outside
    // letters, digits, '_', '-', ' ' and a non-leading '.' is percent-encoded: no key can name a
    // path outside the folder, and plain keys ("PLCategoryRiversAQA") keep their own names.
    static QString fileNameForKey(const QString &key);
    static QString pathForKey(const QString &key);

    // The largest stored file that is read: four times the largest reply the network layer takes
    // (16 MiB), which bounds every downloaded list and its stored copy. A larger file is damaged.
    static constexpr qint64 MaxFileSize = qint64(64) << 20;

    // What a read finds under a key.
    struct ReadResult {
        enum Status { Read, Missing, Damaged };
        Status status = Missing;
        QByteArray bytes; // the whole file, when Read
    };

    // Whether the folder holds an entry of any kind under `key`.
    static bool exists(const QString &key);
    // The key's file, read whole. It is damaged, with a warning, when it cannot be read, is larger
    // than MaxFileSize, or is not a regular file in the folder: a FIFO, device, directory or
    // symbolic link in the key's place is not opened, so that no read waits on it, reads without
    // end or leaves the folder.
    static ReadResult readFile(const QString &key);
    // The whole file, or nothing when it is missing or damaged.
    static std::optional<QByteArray> read(const QString &key);
    // Replaces the file atomically and durably: a crash or power cut mid-write leaves the old or
    // the new file, never none and never a part. A symbolic link in the key's place is replaced
    // by a regular file; its target is not touched.
    static bool write(const QString &key, const QByteArray &bytes);
    // As write, for a caller that needs no answer: the content reaches the disk while the caller
    // goes on, and the file is in its place before the event loop next runs, before any other
    // call here, and at the latest when the application ends.
    static void writeSoon(const QString &key, const QByteArray &bytes);
    static bool remove(const QString &key);

    // Puts the file of a pending writeSoon in its place, on the disk, now.
    static void finishPendingWrites();
};

} // namespace platform
