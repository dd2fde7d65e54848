#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>

namespace webprobe {

// Large XML-RPC replies as a WordPress blog writes them (indented, one member or item a line),
// for the memory test and benchmark of decoding them, with what each decoded item must read as.

// A metaWeblog.getRecentPosts reply of `count` posts of every member a blog sends: dates, ids,
// texts, categories, custom fields, flags: about 3 kB each, so that 15 MiB holds this many.
constexpr int RecentPostsIn15MiB = 5100;
QByteArray recentPostsReply(int count);
// The fields of the blog record `post` becomes, in the record's declaration order, as texts
// (dates in ISO 8601, UTC).
QStringList recentPostFields(int post);

// A reply of `count` tiny values, of every scalar type in turn: about 29 bytes each, so that
// 15 MiB, within the bound of a web reply, holds this many.
constexpr int TinyValuesIn15MiB = 540000;
QByteArray tinyValuesReply(int count);
// The decoded item `item`: its type's name and its text.
QStringList tinyValueFields(int item);

// A digest of records given field by field, the same on both sides of a reply.
class RecordDigest
{
public:
    void add(const QStringList &fields);
    QByteArray hex() const { return _hash.result().toHex(); }

private:
    QCryptographicHash _hash{QCryptographicHash::Sha1};
};

} // namespace webprobe
