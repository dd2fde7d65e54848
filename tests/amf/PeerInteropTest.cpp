// Interop with the independent npm peer amf3-ts (tests/peers/amf3-peer.js): bytes it writes we
// read, bytes we write it reads. Only forms the peer handles well: anonymous dynamic objects,
// arrays, dates, strings with references. Sealed typed objects are covered by hand vectors.
#include "../support/TestSupport.h"
#include "AmfTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace platform::amf;

namespace {

QString peersDir()
{
    // Taken from the source tree, since the script and its node_modules are looked up there.
    return testsupport::sourceDir() + QStringLiteral("/tests/peers");
}

// Runs the peer in `mode` with `input` on stdin; fails the test (not skips) when node or the
// installed peer is missing.
QByteArray runPeer(const char *mode, const QByteArray &input)
{
    // The result is empty when nothing is found. Failures in this function are recorded with
    // ADD_FAILURE, which works in a function that returns a value, and the empty return tells the
    // caller that there is no output.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        ADD_FAILURE() << "node is not on PATH; install Node.js (scripts/install-deps)";
        return {};
    }
    // Looks for the package before starting node, so that a missing install is reported as such
    // and not as a script error from the peer.
    if (!QFileInfo::exists(peersDir() + QStringLiteral("/node_modules/amf3-ts/package.json"))) {
        ADD_FAILURE() << "amf3-ts is not installed; run `npm ci` in tests/peers (scripts/install-deps)";
        return {};
    }
    QProcess peer;
    // The script is passed by its bare name, so node has to start in the folder that holds it.
    peer.setWorkingDirectory(peersDir());
    peer.start(node, {QStringLiteral("amf3-peer.js"), QString::fromLatin1(mode)});
    if (!peer.waitForStarted(10000)) {
        ADD_FAILURE() << "node did not start: " << peer.errorString().toStdString();
        return {};
    }
    peer.write(input);
    // Signals end of input once the written bytes are through. A peer that reads stdin to its end
    // would otherwise wait until the timeout.
    peer.closeWriteChannel();
    if (!peer.waitForFinished(30000)) {
        peer.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // child still runs.
        peer.waitForFinished();
        ADD_FAILURE() << "peer timed out";
        return {};
    }
    const QByteArray out = peer.readAllStandardOutput();
    // The exit code means something only after a normal exit, so both are checked. Stderr goes
    // into the failure message because stdout holds just the result.
    if (peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
        ADD_FAILURE() << "peer failed: " << peer.readAllStandardError().toStdString();
        return {};
    }
    return out;
}

// The tagged JSON the peer prints for `v` (see amf3-peer.js).
QJsonValue tagged(const QVariant &v)
{
    // Undefined is an invalid variant here and null is a variant holding nullptr. The tag keeps
    // the two apart in JSON, which has no undefined of its own, and the check comes first because
    // an invalid variant has no type to switch on.
    if (!v.isValid())
        return QJsonObject{{"$undefined", true}};
    switch (v.metaType().id()) {
    case QMetaType::Nullptr:
        return QJsonValue::Null;
    case QMetaType::QDateTime:
        // JSON numbers are doubles. Millisecond times such as 1425737109000 lie far below 2^53 and
        // so stay exact.
        return QJsonObject{{"$date", double(v.toDateTime().toMSecsSinceEpoch())}};
    case QMetaType::QVariantList: {
        QJsonArray a;
        // Elements go through tagged again, so a date or an undefined value deep inside a list
        // gets its tag too.
        for (const QVariant &e : v.toList())
            a.append(tagged(e));
        return a;
    }
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            o.insert(it.key(), tagged(it.value()));
        return o;
    }
    default:
        // Strings, numbers and booleans have a direct JSON form and need no tag.
        return QJsonValue::fromVariant(v);
    }
}

// Replaces the encode-only {"$shared": ...} tags with the values they stand for.
QJsonValue resolveShared(const QJsonValue &node, QHash<QString, QJsonValue> &shared)
{
    // Walks the tree depth first and carries the same map along, so a value defined in one element
    // is known to the elements after it. A definition therefore has to come before its uses.
    if (node.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : node.toArray())
            out.append(resolveShared(e, shared));
        return out;
    }
    if (!node.isObject())
        return node;
    const QJsonObject o = node.toObject();
    // Tested before the general object case, or the tag would be copied as an ordinary member.
    // With [{"$shared":"row","value":X},{"$shared":"row"}] the first element stores X under "row"
    // and returns it, and the second finds it there, giving [X,X].
    if (o.contains("$shared")) {
        const QString name = o.value("$shared").toString();
        // The value is resolved before it is stored, so the map holds no tags. A name that was not
        // defined earlier yields a JSON null.
        if (o.contains("value"))
            shared.insert(name, resolveShared(o.value("value"), shared));
        return shared.value(name);
    }
    QJsonObject out;
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), resolveShared(it.value(), shared));
    return out;
}

// One value in two notations. The JSON pointer is not owned, so it has to point to a literal or to
// storage that outlives the tests.
struct Case {
    const char *name;
    const char *json; // what the peer is given or expected to print (tagged JSON)
    QVariant value;   // the same value in our model
};

void PrintTo(const Case &row, std::ostream *os)
{
    *os << row.name;
}

// The UTC spec is given explicitly, so the expected dates do not depend on the time zone of the
// machine.
QVariant utc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// A question record with texts that differ by number and texts that repeat. A list of these uses
// the same member names and some of the same values again and again, which exercises string
// references on both sides. IMAGE is set for 0, 3, 6 and so on, and is a null string otherwise.
QVariantMap question(int i)
{
    const QString n = QString::number(i);
    return {{"QUESTION", "Which river is number " + n + "?"},
            {"ANSWER", "River " + n},
            {"WRONG_ANS_1", "Not " + n},
            {"WRONG_ANS_2", QStringLiteral("The Thames")},
            {"WRONG_ANS_3", QStringLiteral("The Severn")},
            {"EXPLANATION", QStringLiteral("<b>Rivers</b> flow downhill.")},
            {"IMAGE", i % 3 == 0 ? QStringLiteral("river.png") : QString()},
            {"INDEX", QString::number(100 + i)}};
}

// Built from the same question() as questions(), so the JSON and the variant form of the list
// cannot drift apart.
QByteArray questionsJson(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(tagged(question(i)));
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QVariant questions(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(question(i));
    return list;
}

// Placed twice in the shared_instance row, to match the JSON where one instance appears twice.
const QVariantMap sharedRow{{"SECTION", QStringLiteral("Coasts")}};

Case questionCase()
{
    // Static, because Case keeps just the pointer: with a local array the JSON would be gone when
    // the function returns.
    static const QByteArray json = questionsJson(12);
    return {"question_list", json.constData(), questions(12)};
}

class PeerInterop : public testing::TestWithParam<Case>
{
};

TEST_P(PeerInterop, WeReadWhatThePeerWrites)
{
    const QByteArray hexBytes = runPeer("encode", GetParam().json);
    // Stops here when runPeer has already recorded a failure, instead of adding a misleading
    // decode error.
    ASSERT_FALSE(hexBytes.isEmpty());
    const DecodeResult r = decodeAmf3(QByteArray::fromHex(hexBytes));
    ASSERT_TRUE(r.ok()) << r.error.toStdString() << " in " << hexBytes.toStdString();
    // Two hex digits make one byte, so the decoder has to use up the whole of what the peer wrote.
    EXPECT_EQ(r.consumed, hexBytes.size() / 2);
    EXPECT_TRUE(amftest::sameValue(r.value, GetParam().value))
        << "got " << amftest::describe(r.value) << ", want " << amftest::describe(GetParam().value);
}

// The opposite direction: our bytes go to the peer as hex, and the JSON it prints is compared with
// the row's JSON.
TEST_P(PeerInterop, ThePeerReadsWhatWeWrite)
{
    const EncodeResult e = encodeAmf3(GetParam().value);
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    const QByteArray printed = runPeer("decode", e.bytes.toHex());
    ASSERT_FALSE(printed.isEmpty());
    QJsonParseError parseError;
    // The brackets make any printed value, a bare scalar too, a valid JSON document, and at(0)
    // takes it out again. The expected text is wrapped in the same way.
    const QJsonDocument got = QJsonDocument::fromJson("[" + printed + "]", &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << printed.toStdString();
    QHash<QString, QJsonValue> shared;
    // The peer prints a shared object in full at each place, so the sharing tags have to be
    // expanded before the comparison.
    const QJsonValue want =
        resolveShared(QJsonDocument::fromJson(QByteArray("[") + GetParam().json + "]").array().at(0), shared);
    EXPECT_EQ(got.array().at(0), want) << "peer printed " << printed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Amf3, PeerInterop,
    testing::Values(
        Case{"anonymous_object",
             R"({"SECTION":"Rivers","count":3,"ratio":0.5,"ok":true,"off":false,"none":null,"empty":""})",
             QVariantMap{{"SECTION", QStringLiteral("Rivers")},
                         {"count", 3},
                         {"ratio", 0.5},
                         {"ok", true},
                         {"off", false},
                         {"none", QVariant::fromValue(nullptr)},
                         {"empty", QString()}}},
        Case{"integers_and_doubles",
             "[0,127,128,16383,16384,268435455,-1,-268435456,268435456,-268435457,1.25]",
             QVariantList{0, 127, 128, 16383, 16384, 268435455, -1, -268435456, 268435456.0, -268435457.0,
                          1.25}},
        Case{
            "strings_with_references",
            R"(["Rivers","Coasts","Rivers",{"Rivers":"Coasts","Coasts":"Rivers"},"Caf\u00e9 \u2013 \u65e5\u672c"])",
            QVariantList{
                QStringLiteral("Rivers"), QStringLiteral("Coasts"), QStringLiteral("Rivers"),
                QVariantMap{{"Rivers", QStringLiteral("Coasts")}, {"Coasts", QStringLiteral("Rivers")}},
                QStringLiteral("Caf\u00e9 \u2013 \u65e5\u672c")}},
        Case{"dates", R"([{"$date":0},{"$date":1425737109000},{"$date":-86400000},{"$date":1425737109000}])",
             QVariantList{utc(0), utc(1425737109000), utc(-86400000), utc(1425737109000)}},
        Case{
            "nested_lists", "[[1,[2,[3,[]]]],[],[[\"a\"],[\"a\"]]]",
            QVariantList{QVariantList{1, QVariantList{2, QVariantList{3, QVariantList()}}}, QVariantList(),
                         QVariantList{QVariantList{QStringLiteral("a")}, QVariantList{QStringLiteral("a")}}}},
        Case{"shared_instance", R"([{"$shared":"row","value":{"SECTION":"Coasts"}},{"$shared":"row"}])",
             QVariantList{sharedRow, sharedRow}},
        Case{"undefined_and_null_members", R"({"one":1,"u":{"$undefined":true},"n":null})",
             QVariantMap{{"one", 1}, {"u", QVariant()}, {"n", QVariant::fromValue(nullptr)}}},
        Case{"stored_object_form", R"({"value":[{"$date":1419984000000},"AQA",{"SECTION":"free_Rivers"}]})",
             QVariantMap{{"value", QVariantList{utc(1419984000000), QStringLiteral("AQA"),
                                                QVariantMap{{"SECTION", QStringLiteral("free_Rivers")}}}}}},
        questionCase()),
    amftest::rowName<Case>);

// The peer's array reader turns null and undefined elements into holes, so this one goes one way.
TEST(PeerInteropArrayElements, UndefinedAndNullElementsRead)
{
    // If the peer fails, this is empty and decodeAmf3 reports truncated input, so the assertion
    // below still stops the test.
    const QByteArray hexBytes = runPeer("encode", R"([1,{"$undefined":true},null])");
    const DecodeResult r = decodeAmf3(QByteArray::fromHex(hexBytes));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(amftest::sameValue(r.value, QVariantList{1, QVariant(), QVariant::fromValue(nullptr)}))
        << amftest::describe(r.value);
}

// An array with named members: the peer writes and reads it, and we read it as a map.
TEST(PeerInteropMixedArray, ReadsAsMap)
{
    // The dense elements take their index as key: 5 and 6 end up under "0" and "1", next to the
    // named member "k".
    const QByteArray hexBytes = runPeer("encode", R"({"$ecma":{"dense":[5,6],"assoc":{"k":"v"}}})");
    const DecodeResult r = decodeAmf3(QByteArray::fromHex(hexBytes));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(amftest::sameValue(r.value, QVariantMap{{"k", QStringLiteral("v")}, {"0", 5}, {"1", 6}}))
        << amftest::describe(r.value);
}

} // namespace
