/*
 * Lays text out on a grid of equal cells, so that measuring and hit testing are plain arithmetic.
 * The constructor does all the breaking: it splits the text at line breaks, breakParagraph wraps
 * each piece and addLine records the result. Size, hit test and painting then only read those
 * lines, which index into the stored text.
 */
#include "platform/text/FixedTextMetrics.h"

#include <QFont>
#include <QPainter>

#include <cmath>
#include <vector>

namespace platform {

namespace {

struct Line {
    int start = 0;
    int length = 0;      // characters in the line, the break itself excluded
    int shownLength = 0; // without blanks at a wrap
};

class FixedLaidOutText : public LaidOutText
{
public:
    FixedLaidOutText(const TextRequest &request, double charWidth, double lineHeight)
        : _text(request.html ? plainTextOfHtml(request.content) : request.content), _format(request.format),
          _charWidth(charWidth), _lineHeight(lineHeight)
    {
        // The tiny addition keeps a quotient such as 9.9999999999 from losing a character to
        // rounding. At least one character per line keeps breakParagraph advancing; -1 turns
        // wrapping off.
        const int perLine =
            request.wrapWidth > 0 ? std::max(1, int(std::floor(request.wrapWidth / charWidth + 1e-9))) : -1;
        int start = 0;
        while (true) {
            int end = _text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = _text.size();
            breakParagraph(start, end, perLine);
            // Tested after the paragraph is added, so empty text has one line and "a\n" has two,
            // the last one empty.
            if (end >= _text.size())
                break;
            start = end + 1;
        }
    }

    QString plainText() const override { return _text; }

    QSizeF size() const override
    {
        int widest = 0;
        for (const Line &line : _lines)
            widest = std::max(widest, line.shownLength);
        return {widest * _charWidth, double(_lines.size()) * _lineHeight};
    }

    int charIndexAt(QPointF point) const override
    {
        // Checked first because the conversions below truncate towards zero and would turn -0.5
        // into cell 0.
        if (point.x() < 0 || point.y() < 0)
            return -1;
        const auto row = std::size_t(point.y() / _lineHeight);
        if (row >= _lines.size())
            return -1;
        const int column = int(point.x() / _charWidth);
        // Uses the full length, so blanks at a wrap can be hit although size() leaves them out.
        if (column >= _lines[row].length)
            return -1;
        return _lines[row].start + column;
    }

    void paint(QPainter *painter, QPointF topLeft) const override
    {
        QFont font(_format.font);
        font.setPixelSize(std::max(1, int(std::lround(_format.size))));
        font.setBold(_format.bold);
        font.setItalic(_format.italic);
        painter->save();
        painter->setFont(font);
        painter->setPen(_format.color);
        for (std::size_t row = 0; row < _lines.size(); ++row) {
            const Line &line = _lines[row];
            for (int i = 0; i < line.length; ++i) {
                const QRectF cell(topLeft.x() + i * _charWidth, topLeft.y() + double(row) * _lineHeight,
                                  _charWidth, _lineHeight);
                painter->drawText(cell, Qt::AlignCenter, QString(_text[line.start + i]));
            }
        }
        painter->restore();
    }

private:
    void breakParagraph(int start, int end, int perLine)
    {
        // Runs at least once, so that an empty paragraph still takes up a line.
        do {
            int length = end - start;
            if (perLine > 0 && length > perLine) {
                length = perLine;
                // Break after the last blank that fits; blanks just past the fit stay on the line.
                int cut = start + perLine;
                while (cut < end && _text[cut] == QLatin1Char(' '))
                    ++cut;
                // With five per line, "hello world" gives "hello " (six characters, five shown)
                // and "world". When blanks reach the paragraph's end, all of it stays on this
                // line.
                if (cut < end) {
                    const int blank = _text.lastIndexOf(QLatin1Char(' '), cut - 1);
                    if (blank >= start)
                        cut = blank + 1;
                    else
                        cut = start + perLine;
                }
                length = cut - start;
            }
            addLine(start, length, start + length < end);
            start += length;
        } while (start < end);
    }

    void addLine(int start, int length, bool wrapped)
    {
        int shown = length;
        // Only a wrapped line drops its trailing blanks; at a paragraph's end they count in the
        // width.
        while (wrapped && shown > 0 && _text[start + shown - 1] == QLatin1Char(' '))
            --shown;
        _lines.push_back({start, length, shown});
    }

    QString _text;
    TextFormat _format;
    double _charWidth;
    double _lineHeight;
    std::vector<Line> _lines;
};

} // namespace

FixedTextMetrics::FixedTextMetrics(double charWidthFactor, double lineHeightFactor)
    : _charWidthFactor(charWidthFactor), _lineHeightFactor(lineHeightFactor)
{}

std::shared_ptr<const LaidOutText> FixedTextMetrics::layout(const TextRequest &request) const
{
    return std::make_shared<FixedLaidOutText>(request, _charWidthFactor * request.format.size,
                                              _lineHeightFactor * request.format.size);
}

} // namespace platform
