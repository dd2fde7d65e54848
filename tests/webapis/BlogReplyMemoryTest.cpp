// A large blog reply is decoded, and parsed into posts, within a few times its size. Each run is
// one metaWeblog.getRecentPosts call of the blog service from a process of its own
// (tools/webprobe) to a loopback blog; its peak resident memory, with every item held, is checked
// against that of the same call answered with a small reply.
#include "BlogReplies.h"
#include "FloodProbe.h"
#include "HttpServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

using webprobe::BlogReply;

struct ReplyCase {
    const char *name;
    BlogReply reply;
    int count;
    int timesSize; // the peak above the small reply's, at most this many times the reply's size
};

void PrintTo(const ReplyCase &reply, std::ostream *out)
{
    *out << reply.name;
}

QByteArray replyOf(BlogReply reply, int count)
{
    return reply == BlogReply::Posts ? webprobe::recentPostsReply(count) : webprobe::tinyValuesReply(count);
}

QByteArray expectedDigest(BlogReply reply, int count)
{
    webprobe::RecordDigest digest;
    for (int i = 0; i < count; ++i)
        digest.add(reply == BlogReply::Posts ? webprobe::recentPostFields(i) : webprobe::tinyValueFields(i));
    return digest.hex();
}

class BlogReplyMemory : public ::testing::TestWithParam<ReplyCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // The endpoint of a blog whose every getRecentPosts call is answered with `body`.
    QString blogAnswering(const QByteArray &body)
    {
        bodies.append(body);
        return QStringLiteral("http://127.0.0.1:%1/%2/").arg(server.port()).arg(bodies.size() - 1);
    }

    standin::HttpResponse answer(const standin::HttpRequest &request) const
    {
        standin::HttpResponse response;
        const QList<QByteArray> path = request.target.split('/');
        const qsizetype blog = path.size() == 3 && path[2] == "xmlrpc.php" ? path[1].toInt() : -1;
        if (request.method != "POST" || blog < 0 || blog >= bodies.size() ||
            !request.body.contains("<methodName>metaWeblog.getRecentPosts</methodName>")) {
            response.status = 404;
            return response;
        }
        response.contentType = "text/xml; charset=UTF-8";
        response.body = bodies[blog];
        return response;
    }

    QList<QByteArray> bodies;
    standin::HttpServer server{[this](const standin::HttpRequest &request) { return answer(request); }};
};

TEST_P(BlogReplyMemory, ArrivesWholeWithinAFewTimesItsSize)
{
    const ReplyCase &reply = GetParam();
    const webprobe::BlogProbeResult idle =
        webprobe::blogProbe(blogAnswering(replyOf(reply.reply, 10)), reply.reply);
    ASSERT_TRUE(idle.ran);
    ASSERT_TRUE(idle.decoded) << idle.failure.toStdString();
    ASSERT_EQ(idle.items, 10);

    const QByteArray body = replyOf(reply.reply, reply.count);
    const webprobe::BlogProbeResult result = webprobe::blogProbe(blogAnswering(body), reply.reply);
    ASSERT_TRUE(result.ran);
    ASSERT_TRUE(result.decoded) << result.failure.toStdString();
    EXPECT_EQ(result.items, reply.count);
    EXPECT_EQ(result.digest.toStdString(), expectedDigest(reply.reply, reply.count).toStdString());

    const long aboveIdleKb = result.peakKb - idle.peakKb;
    std::printf("%s: reply %.1f MB, peak %.1f MB above the small reply's %.1f MB (%.1f times the reply)\n",
                reply.name, body.size() / 1e6, aboveIdleKb * 1.024 / 1000, idle.peakKb * 1.024 / 1000,
                aboveIdleKb * 1024.0 / body.size());
    EXPECT_GT(idle.peakKb, 0);
    EXPECT_LE(aboveIdleKb, reply.timesSize * body.size() / 1024);
}

INSTANTIATE_TEST_SUITE_P(Replies, BlogReplyMemory,
                         ::testing::Values(ReplyCase{"RecentPostsParsedIntoPosts", BlogReply::Posts,
                                                     webprobe::RecentPostsIn15MiB, 6},
                                           ReplyCase{"TinyValues", BlogReply::Values,
                                                     webprobe::TinyValuesIn15MiB, 10}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
