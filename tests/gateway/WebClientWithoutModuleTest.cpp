// Without its network module, the web client fails every request as one that found no connection,
// still after send() has returned, and abort and abandon keep their promises.
#include "../support/TestSupport.h"
#include "platform/remoting/WebClient.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using platform::remoting::WebClient;
using platform::remoting::WebRequest;
using platform::remoting::WebResult;

TEST(WebClientWithoutModule, RequestsFailAsUnreachableAfterSend)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The only folder handed over exists but is empty, so there is nothing in it to load. Its path
    // is expected again in the error text further down.
    WebClient::setModuleFolders({empty.path()});
    WebClient client;
    WebRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:9/never"));

    QList<WebResult> failed;
    client.send(request, nullptr, [&failed](const WebResult &r) { failed << r; });
    QList<WebResult> aborted;
    QObject *toAbort = client.send(request, nullptr, [&aborted](const WebResult &r) { aborted << r; });
    int abandoned = 0;
    QObject *toAbandon = client.send(request, nullptr, [&abandoned](const WebResult &) { ++abandoned; });
    // Nothing has turned the event loop yet, so a callback run from inside send() would already
    // show here.
    EXPECT_TRUE(failed.isEmpty());

    // An abort reports at once: the single Cancelled result is checked with no wait in between.
    WebClient::abort(toAbort);
    ASSERT_EQ(aborted.size(), 1);
    EXPECT_EQ(aborted[0].failure, WebResult::Cancelled);
    WebClient::abandon(toAbandon);

    ASSERT_TRUE(testsupport::waitFor([&failed] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed[0].failure, WebResult::Unreachable);
    EXPECT_TRUE(failed[0].errorString.contains(QStringLiteral("network module")));
    EXPECT_TRUE(failed[0].errorString.contains(empty.path()));
    // The condition never holds, so this simply lets events run for 100 ms. A second report for
    // any of the three requests, or a first one for the abandoned request, would arrive in that
    // time.
    testsupport::waitFor([] { return false; }, 100);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(aborted.size(), 1);
    EXPECT_EQ(abandoned, 0);
}

} // namespace
