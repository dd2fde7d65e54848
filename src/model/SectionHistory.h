#pragma once

#include <QVariant>
#include <QVariantList>

// A section's history file holds one element, the collection of its attempt records
// ({`Attempt`, `Score`}, oldest first). These are its attempts as read from the stored list:
// the records of that collection whose `Attempt` and `Score` are finite numbers, in stored order,
// each with those two members only. Anything else in the collection is dropped, and a file whose first
// element is not a collection (a text, a record, a number) is a history without attempts.
QVariantList attemptsOf(const QVariantList &stored);
