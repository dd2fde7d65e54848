// Calls made while the service is not connected wait for the connection attempt and are made
// again once; a service that is still not connected then drops them.
#include "BlogPeerFixture.h"

#include "../support/TestSupport.h"
#include "core/webapis/wordpress/Posts.h"
#include "core/webapis/wordpress/Tags.h"
#include "core/webapis/wordpress/WPMethodGroup.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

#include <QTest>

namespace {

using namespace webapis::wordpress;
using blogtest::BlogPeerTest;

class WaitingCallsTest : public BlogPeerTest
{
protected:
    // The blog id that a listener registered before any call sets on "WPServiceEventConnected".
    void connectAs(WPService &blog, qint32 blogId)
    {
        blog.addEventListener(WPServiceEvent::CONNECTED, &blog,
                              [&blog, blogId](const platform::Event &) { blog.setBlogId(blogId); });
    }
};

TEST_F(WaitingCallsTest, ACallWhileConnectedGoesAtOnceWithoutTheUserNameCheck)
{
    WPService &blog = makeService();
    blog.setBlogId(3);
    blog.tags()->getTags();
    EXPECT_FALSE(blog.connecting());
    EXPECT_FALSE(blog.tags()->hasWaitingCall());
    ASSERT_TRUE(waitForAnnouncements(1));
    EXPECT_EQ(methodsSeen(), QStringList{QStringLiteral("wp.getTags")});
    EXPECT_EQ(paramsOf(QStringLiteral("wp.getTags"))[0].toInt(), 3);
}

TEST_F(WaitingCallsTest, TwoCallsOnOneGroupLeaveTheLaterOne)
{
    WPService &blog = makeService();
    connectAs(blog, 9);
    blog.posts()->getPost(1);
    blog.posts()->getPost(2);
    EXPECT_TRUE(blog.connecting());
    EXPECT_EQ(blog.posts()->requestArgs(), QVariantList{2});

    // The user-name check's reply, "connected", then the reply of the repeated call.
    ASSERT_TRUE(waitForAnnouncements(3));
    EXPECT_EQ(methodsSeen(),
              (QStringList{QStringLiteral("extapi.callWpMethod"), QStringLiteral("metaWeblog.getPost")}));
    EXPECT_EQ(paramsOf(QStringLiteral("metaWeblog.getPost"))[0].toInt(), 2);
    EXPECT_FALSE(blog.connecting());
    EXPECT_FALSE(blog.posts()->hasWaitingCall());
    ASSERT_EQ(announced.size(), 3);
    EXPECT_TRUE(announced[0].login.success());
    EXPECT_TRUE(announced[1].connected);
    EXPECT_TRUE(announced[2].login.success());
}

TEST_F(WaitingCallsTest, CallsOnTwoGroupsAreAllRepeatedAfterOneConnection)
{
    WPService &blog = makeService();
    connectAs(blog, 9);
    blog.posts()->getPost(1);
    blog.tags()->getTags();
    EXPECT_TRUE(blog.posts()->hasWaitingCall());
    EXPECT_TRUE(blog.tags()->hasWaitingCall());

    ASSERT_TRUE(waitForAnnouncements(4));
    EXPECT_EQ(methodsSeen(),
              (QStringList{QStringLiteral("extapi.callWpMethod"), QStringLiteral("metaWeblog.getPost"),
                           QStringLiteral("wp.getTags")}));
    // The repeated call reads the blog id of the moment it is made again.
    EXPECT_EQ(paramsOf(QStringLiteral("wp.getTags")), (QJsonArray{9, blogtest::USER, blogtest::PASSWORD}));
    EXPECT_EQ(std::count_if(announced.begin(), announced.end(), [](const auto &a) { return a.connected; }),
              1);
}

// Nothing sets the blog id, so without a bound every repeated call would start another attempt
// and this test would never end.
TEST_F(WaitingCallsTest, CallsStillNotConnectedAfterTheAttemptAreDropped)
{
    WPService &blog = makeService();
    blog.posts()->getPost(1);
    blog.tags()->getTags();

    ASSERT_TRUE(waitForAnnouncements(4));
    QTest::qWait(500);
    EXPECT_EQ(methodsSeen(), QStringList{QStringLiteral("extapi.callWpMethod")});
    ASSERT_EQ(announced.size(), 4);
    EXPECT_TRUE(announced[0].login.success());
    EXPECT_TRUE(announced[1].connected);
    for (int i : {2, 3}) {
        EXPECT_FALSE(announced[i].connected);
        EXPECT_FALSE(announced[i].login.success());
        EXPECT_EQ(announced[i].login.failMessage(), WPMethodGroup::NOT_CONNECTED);
    }
    EXPECT_FALSE(blog.connecting());
    EXPECT_FALSE(blog.posts()->hasWaitingCall());
    EXPECT_FALSE(blog.tags()->hasWaitingCall());
}

TEST_F(WaitingCallsTest, ALaterCallStartsAFreshAttempt)
{
    WPService &blog = makeService();
    blog.tags()->getTags();
    ASSERT_TRUE(waitForAnnouncements(3));
    connectAs(blog, 4);
    blog.tags()->getTags();
    ASSERT_TRUE(waitForAnnouncements(6));
    EXPECT_EQ(methodsSeen(),
              (QStringList{QStringLiteral("extapi.callWpMethod"), QStringLiteral("extapi.callWpMethod"),
                           QStringLiteral("wp.getTags")}));
    EXPECT_TRUE(announced[5].login.success());
}

TEST_F(WaitingCallsTest, ConnectOnAConnectedServiceDoesNothing)
{
    WPService &blog = makeService();
    blog.setBlogId(1);
    blog.connect();
    EXPECT_FALSE(blog.connecting());
    QTest::qWait(300);
    EXPECT_TRUE(methodsSeen().isEmpty());
    EXPECT_TRUE(announced.isEmpty());
}

} // namespace
