#pragma once

#include "platform/display/Sprite.h"

#include <QColor>
#include <QImage>
#include <QString>

// A formula of the quiz pages, drawn once into a bitmap that it keeps. Markup that the formula
// renderer rejects (or cannot read) is shown instead as its own text, escaped, so that the page
// stays usable; a label of the page's own in front of it stays bold.
class QuizFormula : public platform::Sprite
{
    Q_OBJECT
public:
    // Lays `markup` out no wider than `maxWidth` in "Arial" at size × the average scale.
    QuizFormula(const QString &markup, const QColor &colour, double size, int maxWidth,
                QWidget *parent = nullptr);

    static bool isFormula(const QString &text) { return text.startsWith(QLatin1String("<math>")); }
    // The pages' own bold labels in front of a formula.
    static inline const QString QUESTION_LABEL = QStringLiteral("Question: ");
    static inline const QString EXPLANATION_LABEL = QStringLiteral("Explanation: ");
    // `formula` (markup beginning with "<math>") with one of the labels above in bold in front.
    static QString labelled(const QString &label, const QString &formula);

    QString markup() const { return _markup; }
    // Whether the renderer drew it (false: shown as escaped text).
    bool rendered() const { return _rendered; }
    QString error() const { return _error; }
    const QImage &bitmap() const { return _bitmap; }
    // Whether drawing the markup again with these settings (at the current average scale) would
    // give this drawing.
    bool drawnAs(const QColor &colour, double size, int maxWidth) const;

protected:
    QRectF contentBounds() const override;
    void paintContent(QPainter &painter) override;

private:
    void drawFallback(const QColor &colour, double size, int maxWidth);

    QString _markup;
    // What the drawing was made from, beside the markup.
    QColor _colour;
    double _textSize;
    int _maxWidth;
    double _scale;
    QImage _bitmap;
    QSizeF _size;
    bool _rendered = false;
    QString _error;
};
