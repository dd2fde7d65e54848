#pragma once

#include <QVariant>
#include <QVariantList>

#include <optional>

// The rows of a questions reply that can be shown as questions: records (anonymous objects) whose
// `QUESTION` and `ANSWER` are texts, in reply order. Anything else (null, a text, a number, an
// empty record, a null answer) is dropped. Nothing at all when the reply is not a list, or when
// every one of its rows was dropped: such a reply is no answer and must not replace a good cache.
// An empty list stays an empty list.
std::optional<QVariantList> questionRowsOf(const QVariant &reply);
