#pragma once

// A deterministic question list for the codec benchmarks: records with the server's text fields
// (QUESTION, ANSWER, WRONG_ANS_1..3, EXPLANATION, IMAGE, INDEX) of realistic lengths, the same on
// every machine and run.

#include <QByteArray>
#include <QVariantList>

namespace questionlist {

// `count` records as anonymous objects (QVariantMap), each a few hundred bytes of text. Answers
// and pictures repeat across records, so the AMF3 form has string references as well as the
// member-name and trait references of a list of like objects.
QVariantList records(int count);

// `records` as one AMF3 array of anonymous objects whose eight members are sealed, with the
// traits written inline for every object (member names by string reference after the first),
// the form some servers send. Reads back equal to `records`.
QByteArray sealedInlineAmf3(const QVariantList &records);

} // namespace questionlist
