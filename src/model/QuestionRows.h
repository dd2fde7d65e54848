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

// The rows of a sections reply that can become section buttons: records whose `SECTION` is a
// text that is not empty (the key names the button and the section's files), in reply order.
// Nothing at all, as for questions, when the reply is not a list or none of its rows is kept.
std::optional<QVariantList> sectionRowsOf(const QVariant &reply);

// A stored cache read through the same filter: its usable rows, none when every row was dropped,
// so that such a cache counts as empty and is fetched again.
inline QVariantList cachedQuestionRows(const QVariantList &stored)
{
    return questionRowsOf(stored).value_or(QVariantList());
}
inline QVariantList cachedSectionRows(const QVariantList &stored)
{
    return sectionRowsOf(stored).value_or(QVariantList());
}
