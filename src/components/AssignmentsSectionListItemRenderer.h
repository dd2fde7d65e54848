#pragma once

#include "components/SectionListItemRenderer.h"

#include <QString>

namespace platform {
class TextBlock;
}

// Draws an assignment row: topic, attempts and expiry in three white columns on a blue gradient
// bar, or the row's loading text once it has been pressed. A disabled row is drawn at half
// opacity and two units lower. A row whose section field is set would be a centred heading.
class AssignmentsSectionListItemRenderer : public SectionListItemRenderer
{
    Q_OBJECT
public:
    static inline const QString LOADING_TEXT = QStringLiteral("\nDownloading section questions...");
    static constexpr int MAX_TOPIC_LINES = 3;

    explicit AssignmentsSectionListItemRenderer(QObject *parent = nullptr);

    // Set by the list's factory; the drawing does not use it.
    int backgroundNumber = 0;

    // Widths of the columns and of the loading text, with SCALE_X.
    static double topicWidth();
    static double attemptsWidth();
    static double expiryWidth();
    static double loadingWidth();
    static double rowHeight(bool enabled);

    // The text of a column, laid out as drawn (white, 11 × SCALE_Average, wrapping).
    static platform::TextBlock columnText(const QString &text, double width);
    static int lineCount(const platform::TextBlock &block);
    // The topic as shown: whole when it fits in three lines, else the longest prefix of at most
    // its length − 3 characters that fits with "..." added (just "..." when none does).
    static QString shortenedTopic(const QString &topic);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The list's row factory: a renderer whose label field is "label" and section field "section".
struct AssignmentsInnerClass0 {
    static AssignmentsSectionListItemRenderer *newInstance(QObject *parent);
};
