#pragma once

#include "platform/display/Sprite.h"
#include "platform/text/TextBlock.h"

#include <QColor>
#include <QString>

#include <optional>

namespace platform {

// The look of a text field's text where its HTML says nothing else. Sizes are pixels.
struct TextFieldFormat {
    QString font = QStringLiteral("Arial");
    double size = 12;
    bool bold = false;
    QColor color = QColor(0, 0, 0);
    Qt::Alignment align = Qt::AlignLeft;
};

// What a text field shows and how it is laid out: a TextBlock (small HTML subset or plain text,
// blanks and no-break spaces kept, no outside resources, a 2-pixel gutter on every side). With word
// wrap on and a width set, lines wrap at that width less the gutters; otherwise the field is as
// wide as its longest line, or as the width set. The widget form (TextField) and the piece form
// (TextPiece) share it.
class TextForm
{
public:
    static constexpr double GUTTER = TextBlock::GUTTER;

    TextForm(const TextForm &) = delete;
    TextForm &operator=(const TextForm &) = delete;
    virtual ~TextForm();

    void setHtmlText(const QString &html);
    void setText(const QString &plain);
    // The content as it was set, HTML or plain.
    QString htmlText() const { return _content; }
    // The characters shown, with every line or paragraph break as '\n'.
    QString text() const;

    void setFormat(const TextFieldFormat &format);
    const TextFieldFormat &format() const { return _format; }

    void setWordWrap(bool on);
    bool wordWrap() const { return _wordWrap; }
    void setMultiline(bool on) { _multiline = on; }
    bool multiline() const { return _multiline; }
    // Width of the field (gutters included); without it the field takes its text's width.
    void setFieldWidth(double width);
    void clearFieldWidth();

    // The text's own size, and the field's (text plus gutters).
    double textWidth() const;
    double textHeight() const;
    double fieldWidth() const;
    double fieldHeight() const;

    // Index into text() of the character under a point of the field's own coordinates; -1 in the
    // gutter or where no character is.
    int charIndexAtPoint(double x, double y) const;

protected:
    TextForm() = default;
    // Lays the text out anew, then tells textChanged().
    void relayout();
    // Hears of every new layout; `newContent` when the content itself changed.
    virtual void textChanged(bool newContent) = 0;
    QRectF textBounds() const { return QRectF(0, 0, fieldWidth(), fieldHeight()); }
    void paintText(QPainter &painter) const;

private:
    TextBlock _block;
    QString _content;
    bool _html = false;
    TextFieldFormat _format;
    bool _wordWrap = false;
    bool _multiline = false;
    std::optional<double> _fieldWidth;
    // The content of the last layout's textChanged().
    QString _shownContent;
    bool _shownHtml = false;
};

// A text field on screen as a widget of its own; its accessible name is its text.
class TextField : public Sprite, public TextForm
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

protected:
    QRectF contentBounds() const override { return textBounds(); }
    void paintContent(QPainter &painter) override { paintText(painter); }
    void textChanged(bool newContent) override;
};

// A text field as a piece of a Sprite: drawn by its holder, not a widget of its own.
class TextPiece : public Piece, public TextForm
{
public:
    explicit TextPiece(Sprite *holder);
    explicit TextPiece(PieceGroup *holder);

protected:
    QRectF contentBounds() const override { return textBounds(); }
    void paintContent(QPainter &painter) const override { paintText(painter); }
    void textChanged(bool) override { contentChanged(); }
};

// Content for a TextBlock with a paragraph alignment: left-aligned content as it is, any other
// alignment as HTML (plain text escaped) inside an aligned paragraph.
QString alignedContent(const QString &content, bool html, Qt::Alignment align);

} // namespace platform
