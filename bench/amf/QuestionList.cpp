#include "QuestionList.h"

#include "platform/amf/AmfInternal.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdint>

namespace questionlist {

namespace {

// A fixed linear congruential generator (the one of std::minstd_rand, written out so that the
// list cannot change with the standard library).
class Lcg
{
public:
    // The seed must not be 0 or a multiple of 2147483647: the state would then stick at 0 and each
    // pick would return the first word.
    explicit Lcg(std::uint32_t seed) : _state(seed) {}
    // The product needs 64 bits before the remainder is taken. From the seed 20240611 it is
    // 977034533581, which leaves 2076957843.
    std::uint32_t next()
    {
        _state = static_cast<std::uint32_t>((std::uint64_t(_state) * 48271u) % 2147483647u);
        return _state;
    }
    // Costs exactly one draw. N comes from the array's type, so resizing a pool changes which
    // words the same draws select.
    template <std::size_t N> const char *pick(const std::array<const char *, N> &words)
    {
        return words[next() % N];
    }

private:
    std::uint32_t _state;
};

// The stated size must match the number of strings: with too few, the array still compiles but
// ends in null pointers that pick could return.
constexpr std::array<const char *, 24> places = {"the Amazon basin",
                                                 "the Sahel",
                                                 "the Lake District",
                                                 "the Ganges delta",
                                                 "the Alps",
                                                 "Iceland",
                                                 "the Yorkshire Dales",
                                                 "Bangladesh",
                                                 "the Nile valley",
                                                 "Mumbai",
                                                 "the Thames estuary",
                                                 "the Himalayas",
                                                 "Lagos",
                                                 "the Holderness coast",
                                                 "Rio de Janeiro",
                                                 "the Somerset Levels",
                                                 "Tokyo",
                                                 "the Sahara",
                                                 "Greenland",
                                                 "the Mekong delta",
                                                 "Snowdonia",
                                                 "the Great Barrier Reef",
                                                 "Kenya",
                                                 "the Jurassic Coast"};

constexpr std::array<const char *, 20> subjects = {
    "river discharge", "coastal erosion", "population density", "glacial retreat", "urban sprawl",
    "deforestation",   "rainfall totals", "tectonic activity",  "soil erosion",    "tourism",
    "migration",       "water stress",    "energy demand",      "longshore drift", "desertification",
    "flood risk",      "biodiversity",    "weathering",         "sea level rise",  "food security"};

// Each stem has to read on into "<subject> in <place>", as in "Which landform is formed by
// longshore drift in Kenya".
constexpr std::array<const char *, 12> stems = {
    "Which process best explains the change in",
    "What is the main cause of the rise in",
    "Which statement describes the pattern of",
    "Which factor most affects",
    "What is the most likely effect of human activity on",
    "Which management strategy reduces the impact of",
    "Study the figure. Which term describes the change in",
    "Which of these is a long-term response to",
    "What does the graph show about",
    "Which landform is formed by",
    "Why has there been an increase in",
    "Which piece of evidence best supports the idea of a change in"};

// Serves the term named in the explanation as well as all four options. It needs at least four
// entries, or the search for distinct options in record would never end.
constexpr std::array<const char *, 40> answers = {"Hydraulic action",
                                                  "Abrasion",
                                                  "Attrition",
                                                  "Solution",
                                                  "Longshore drift",
                                                  "Freeze-thaw weathering",
                                                  "Meander",
                                                  "Ox-bow lake",
                                                  "Levee",
                                                  "Waterfall",
                                                  "Gorge",
                                                  "Spit",
                                                  "Bar",
                                                  "Stack",
                                                  "Wave-cut platform",
                                                  "Arête",
                                                  "Corrie",
                                                  "Pyramidal peak",
                                                  "Terminal moraine",
                                                  "Drumlin",
                                                  "Rural-urban migration",
                                                  "Natural increase",
                                                  "Counter-urbanisation",
                                                  "Gentrification",
                                                  "Hard engineering",
                                                  "Soft engineering",
                                                  "Managed retreat",
                                                  "Afforestation",
                                                  "Stage 2 of the demographic transition model",
                                                  "A rise in the water table",
                                                  "Convection currents in the mantle",
                                                  "A destructive plate margin",
                                                  "A constructive plate margin",
                                                  "Subsistence farming",
                                                  "Commercial farming",
                                                  "Renewable energy",
                                                  "The greenhouse effect",
                                                  "A high-pressure system",
                                                  "A low-pressure system",
                                                  "Sustainable development"};

// Clauses that open with a conjunction, because the explanation joins two of them with ", and".
constexpr std::array<const char *, 16> reasons = {
    "because the gradient of the channel increases towards the source",
    "as the prevailing wind drives waves up the beach at an angle",
    "where softer rock is worn away more quickly than the harder rock above it",
    "since higher temperatures increase the rate of evaporation",
    "because people move to the city in search of work and better services",
    "as trees are cleared for cattle ranching, logging and mining",
    "where the plates move apart and magma rises to the surface",
    "because the land is low-lying and the population is dense",
    "since impermeable surfaces increase surface run-off after heavy rain",
    "as the ice melts back and leaves its load behind",
    "because investment in transport links attracts new industry",
    "where the climate is hot and dry for most of the year",
    "since the birth rate falls as women stay longer in education",
    "because sea walls reflect the energy of the waves elsewhere",
    "as rising sea temperatures cause the coral to bleach",
    "where the river deposits its load on the inside of the bend"};

// About one record in eight carries a figure with units outside ASCII, as real questions do.
constexpr std::array<const char *, 6> figures = {"4 °C", "12 km²", "35 mm", "−2 °C", "250 m³/s", "1.5 km"};

constexpr std::array<const char *, 8> units = {"km", "mm a year", "m³/s",         "people per km²",
                                               "°C", "m",         "tonnes a day", "per cent"};

// Used both as map keys in record and as trait names in sealedInlineAmf3, so a name changed here
// changes in both.
const QString question = QStringLiteral("QUESTION");
const QString answer = QStringLiteral("ANSWER");
const QString wrong1 = QStringLiteral("WRONG_ANS_1");
const QString wrong2 = QStringLiteral("WRONG_ANS_2");
const QString wrong3 = QStringLiteral("WRONG_ANS_3");
const QString explanation = QStringLiteral("EXPLANATION");
const QString image = QStringLiteral("IMAGE");
const QString index = QStringLiteral("INDEX");

// An answer of the shared pool; for a list of distinct texts, mostly with a figure and a place
// that make it the record's own.
QString answerText(Lcg &random, std::size_t chosen, Texts texts)
{
    const QString plain = QString::fromUtf8(answers[chosen]);
    if (texts == Texts::Shared || random.next() % 5 == 0)
        return plain;
    return QStringLiteral("%1 in %2, about %3 %4")
        .arg(plain, QString::fromUtf8(random.pick(places)))
        .arg(random.next() % 900 + 100)
        .arg(QString::fromUtf8(random.pick(units)));
}

QVariantMap record(Lcg &random, int n, Texts texts)
{
    const QString place = QString::fromUtf8(random.pick(places));
    const QString subject = QString::fromUtf8(random.pick(subjects));
    QString text = QStringLiteral("%1 %2 in %3 (question %4)?")
                       .arg(QString::fromUtf8(random.pick(stems)), subject, place)
                       .arg(n + 1);
    QString why = QStringLiteral("<p>The correct answer is <b>%1</b>: %2 changes in %3 %4, and %5. Name the "
                                 "process and give one piece of evidence.</p>")
                      .arg(QString::fromUtf8(answers[random.next() % answers.size()]), subject, place,
                           QString::fromUtf8(random.pick(reasons)), QString::fromUtf8(random.pick(reasons)));
    if (random.next() % 8 == 0)
        why += QStringLiteral(" A change of %1 is typical.").arg(QString::fromUtf8(random.pick(figures)));
    // Four distinct answers from the shared pool.
    std::array<std::size_t, 4> chosen{};
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        bool again = true;
        while (again) {
            chosen[i] = random.next() % answers.size();
            again = false;
            for (std::size_t j = 0; j < i; ++j)
                again = again || chosen[j] == chosen[i];
        }
    }
    // Shared lists reuse fifty figures; a list of distinct texts gives each its own.
    const int figure = texts == Texts::Shared ? n % 50 + 1 : n + 1;
    const QString picture = random.next() % 4 == 0 ? QStringLiteral("figure_%1.png").arg(figure) : QString();
    return QVariantMap{{question, text},
                       {answer, answerText(random, chosen[0], texts)},
                       {wrong1, answerText(random, chosen[1], texts)},
                       {wrong2, answerText(random, chosen[2], texts)},
                       {wrong3, answerText(random, chosen[3], texts)},
                       {explanation, why},
                       {image, picture},
                       {index, QString::number(10000 + n)}};
}

// The members in the order the server's records hold them.
const QStringList members{question, answer, wrong1, wrong2, wrong3, explanation, image, index};

// The string table of one AMF3 value, for the hand-written form.
class StringWriter
{
public:
    // Keeps a reference to the caller's buffer, which must outlive the writer. Use one writer for
    // a whole AMF3 value, because reference numbers count from that value's first string.
    explicit StringWriter(QByteArray &out) : _out(out) {}
    void write(const QString &s)
    {
        using platform::amf::detail::putU29;
        // AMF3 gives the empty string no table index. Entering it in the table would shift the
        // number of each later string by one.
        if (s.isEmpty()) {
            putU29(_out, 1);
            return;
        }
        const auto it = _table.constFind(s);
        if (it != _table.cend()) {
            // A clear low bit marks a reference: IMAGE, the seventh name written and so index 6,
            // goes out as 12 from the second record on.
            putU29(_out, static_cast<quint32>(*it) << 1);
            return;
        }
        // The size is read before the insertion, so the first string gets index 0.
        _table.insert(s, static_cast<int>(_table.size()));
        const QByteArray utf8 = s.toUtf8();
        // The length counts UTF-8 bytes, not QString characters, and a set low bit marks inline
        // text: "Arête" has five characters but six bytes, giving 13.
        putU29(_out, static_cast<quint32>(utf8.size() << 1) | 1);
        _out.append(utf8);
    }

private:
    QByteArray &_out;
    QHash<QString, int> _table;
};

} // namespace

QVariantList records(int count, Texts texts)
{
    Lcg random(20240611);
    QVariantList list;
    list.reserve(count);
    for (int n = 0; n < count; ++n)
        list.append(record(random, n, texts));
    return list;
}

qsizetype distinctTexts(const QVariantList &records)
{
    QSet<QString> seen;
    for (const QVariant &element : records) {
        const QVariantMap map = element.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            seen.insert(it.value().toString());
    }
    return seen.size();
}

namespace {

// One AMF3 array of `records` as objects, each written after its marker by
// `object(out, strings, record, first)`.
template <typename WriteObject> QByteArray objectList(const QVariantList &records, WriteObject object)
{
    using platform::amf::detail::putU29;
    using platform::amf::detail::putU8;
    QByteArray out;
    StringWriter strings(out);
    putU8(out, 0x09); // array
    putU29(out, static_cast<quint32>(records.size() << 1) | 1);
    putU29(out, 1); // no associative members
    for (qsizetype i = 0; i < records.size(); ++i) {
        putU8(out, 0x0A); // object
        object(out, strings, records[i].toMap(), i == 0);
    }
    return out;
}

} // namespace

QByteArray sealedInlineAmf3(const QVariantList &records)
{
    using platform::amf::detail::putU29;
    using platform::amf::detail::putU8;
    return objectList(records, [](QByteArray &out, StringWriter &strings, const QVariantMap &map, bool) {
        // Inline, inline traits, sealed, not dynamic.
        putU29(out, static_cast<quint32>(members.size() << 4) | 0x03);
        strings.write(QString()); // anonymous
        for (const QString &name : members)
            strings.write(name);
        for (const QString &name : members) {
            putU8(out, 0x06);
            strings.write(map.value(name).toString());
        }
    });
}

QByteArray serverOrderAmf3(const QVariantList &records)
{
    using platform::amf::detail::putU29;
    using platform::amf::detail::putU8;
    return objectList(records,
                      [](QByteArray &out, StringWriter &strings, const QVariantMap &map, bool first) {
                          if (first) {
                              putU29(out, 0x0B);        // inline, inline traits, dynamic, no sealed members
                              strings.write(QString()); // anonymous
                          } else {
                              putU29(out, 0x01); // inline, traits by reference to the first
                          }
                          for (const QString &name : members) {
                              strings.write(name);
                              putU8(out, 0x06);
                              strings.write(map.value(name).toString());
                          }
                          putU29(out, 1); // end of the dynamic members
                      });
}

} // namespace questionlist
