#pragma once

// A deterministic question list for the codec benchmarks: records with the server's text fields
// (QUESTION, ANSWER, WRONG_ANS_1..3, EXPLANATION, IMAGE, INDEX) of realistic lengths, the same on
// every machine and run.

#include <QByteArray>
#include <QVariantList>

namespace questionlist {

// How often the texts of a list repeat.
enum class Texts {
    // Answers and pictures repeat across records, so the AMF3 form has string references as well
    // as the member-name and trait references of a list of like objects.
    Shared,
    // Nearly every text is the record's own (answers mostly carry a figure and a place, every
    // record its own picture), as in a real list: about 25 800 distinct of 32 000 in 4000 records.
    Distinct
};

// `count` records as anonymous objects (QVariantMap), each a few hundred bytes of text.
QVariantList records(int count, Texts texts = Texts::Shared);

// How many different texts the records' members hold.
qsizetype distinctTexts(const QVariantList &records);

// `records` as one AMF3 array of anonymous objects whose eight members are sealed, with the
// traits written inline for every object (member names by string reference after the first),
// the form some servers send. Reads back equal to `records`.
QByteArray sealedInlineAmf3(const QVariantList &records);

// `records` as one AMF3 array of anonymous dynamic objects, laid out as an independent writer
// lays them out: traits inline for the first object and by reference after it, the members in
// the server's field order (not in key order), each text inline once and by reference after.
// Reads back equal to `records`.
QByteArray serverOrderAmf3(const QVariantList &records);

} // namespace questionlist
