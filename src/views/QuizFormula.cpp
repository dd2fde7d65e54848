/*
 * Turns markup into a picture once, at construction, and afterwards only copies that picture to
 * the screen. When parsing yields no drawing, a child text field shows the markup instead, and the
 * sprite itself has empty bounds and paints nothing. The colour, size, width and scale used are
 * kept so that drawnAs() can tell whether the picture still fits.
 */
#include "views/QuizFormula.h"

#include "math/display/mathml/MathML.h"
#include "model/Constants.h"
#include "platform/display/TextField.h"

#include <QPainter>

#include <cmath>

QuizFormula::QuizFormula(const QString &markup, const QColor &colour, double size, int maxWidth,
                         QWidget *parent)
    : Sprite(parent), _markup(markup), _colour(colour), _textSize(size), _maxWidth(maxWidth),
      _scale(Constants::SCALE_Average)
{
    setAccessibleName(markup);
    // The width limit is a static of the renderer and no argument of tryParse(), so it is set for
    // this formula just before parsing.
    mathml::MathML::theMaxWidth = maxWidth;
    platform::TextFormat format;
    format.font = QStringLiteral("Arial");
    format.size = size * Constants::SCALE_Average;
    format.color = colour;
    mathml::MathML::Outcome outcome = mathml::MathML::tryParse(markup, format);
    if (outcome.drawing) {
        // The drawing from the top left of everything it holds, whatever sticks out above or left.
        const QRectF box = outcome.drawing->bounds().united(QRectF(0, 0, 1, 1));
        // Uniting with a unit square keeps the bitmap at least one pixel each way. Bounds 40.2
        // wide and 20 high from (-2.5, -3) give 41 by 20 pixels, and the shift by (2.5, 3) below
        // brings the overhang inside.
        const QSize pixels(int(std::ceil(box.width())), int(std::ceil(box.height())));
        _bitmap = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        _bitmap.fill(Qt::transparent);
        QPainter painter(&_bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(-box.topLeft());
        outcome.drawing->paint(&painter);
        painter.end();
        _size = QSizeF(pixels);
        _rendered = true;
        // Called after the size and the flag are set, because contentBounds() answers from both.
        contentChanged();
        return;
    }
    _error = outcome.error;
    drawFallback(colour, size, maxWidth);
}

bool QuizFormula::drawnAs(const QColor &colour, double size, int maxWidth) const
{
    return colour == _colour && size == _textSize && maxWidth == _maxWidth &&
           Constants::SCALE_Average == _scale;
}

QString QuizFormula::labelled(const QString &label, const QString &formula)
{
    // The first six characters are the opening math tag, which is written anew so that the label
    // lands inside the element.
    return QStringLiteral("<math><b>") + label + QStringLiteral("</b>") + formula.mid(6);
}

void QuizFormula::drawFallback(const QColor &colour, double size, int maxWidth)
{
    auto *field = new platform::TextField(this);
    platform::TextFieldFormat format;
    format.font = QStringLiteral("Arial");
    format.size = size * Constants::SCALE_Average;
    format.color = colour;
    field->setFormat(format);
    field->setWordWrap(true);
    field->setMultiline(true);
    if (maxWidth > 0)
        field->setFieldWidth(maxWidth);
    // The server's markup as characters, nothing of it interpreted; only the page's own label,
    // when there is one, is bold.
    for (const QString &label : {QUESTION_LABEL, EXPLANATION_LABEL}) {
        // An empty formula gives exactly the prefix that labelled() puts in front, so a match
        // shows which label was added and where the server's part begins.
        const QString head = labelled(label, QStringLiteral("<math>"));
        if (_markup.startsWith(head)) {
            const QString server = QStringLiteral("<math>") + _markup.mid(head.size());
            // Line breaks are inserted after the escaping; the other way round their tags would
            // appear as text.
            field->setHtmlText(QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b>") +
                               server.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
            return;
        }
    }
    field->setText(_markup);
}

QRectF QuizFormula::contentBounds() const
{
    return _rendered ? QRectF(QPointF(0, 0), _size) : QRectF();
}

void QuizFormula::paintContent(QPainter &painter)
{
    if (_rendered)
        painter.drawImage(QPointF(0, 0), _bitmap);
}
