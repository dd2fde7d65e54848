#pragma once

#include <QString>
#include <QVariantMap>

// Texts that come from the content server or from stored files are cut to these bounds before
// they reach a text field, so that no text, however long, holds up the screen that shows it. Each
// bound leaves many times the room the longest real text needs.
class ServerText
{
public:
    // Names: sections, boards, past papers and their years, members.
    static constexpr qsizetype MAX_NAME = 200;
    static constexpr qsizetype MAX_QUESTION = 4000;
    // Each of the four answers.
    static constexpr qsizetype MAX_ANSWER = 1000;
    static constexpr qsizetype MAX_EXPLANATION = 4000;
    // A message of the web site's that a dialog shows (a registration's refusal).
    static constexpr qsizetype MAX_DIALOG_MESSAGE = 1000;
    // Rows shown in one list (sections, chart menu, papers); a longer list shows its first rows.
    static constexpr qsizetype MAX_ROWS = 1000;

    // At most `bound` UTF-16 units of `text`; a letter made of two units is never split.
    static QString cut(const QString &text, qsizetype bound);
    // A name, cut to MAX_NAME.
    static QString name(const QString &text) { return cut(text, MAX_NAME); }
    // A question record's texts cut to their bounds, and `<img>` tags dropped from those that are
    // small HTML (text fields load no pictures: an image would show as a broken glyph, or push
    // the text off the page). Formula markup keeps its tags.
    static QVariantMap questionRecord(const QVariantMap &record);
    // `<img>` tags (and stray closing ones) removed from small HTML.
    static QString withoutImages(const QString &html);
};
