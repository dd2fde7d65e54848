/*
 * Builds a PDF in memory: first the drawing commands of the page, then five numbered objects, then
 * the table of their byte positions. The positions are noted while the objects are appended, so
 * nothing may be inserted before them afterwards.
 */
#include "Pdf.h"

#include <QList>

namespace standin {

namespace {

// PDF literal strings need "\", "(" and ")" escaped; non-Latin-1 letters become "?".
QByteArray literal(const QString &text)
{
    QByteArray out = "(";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "a(b)" becomes "(a\(b\))". Only characters 32 to 126 pass as they are; any other UTF-16
        // unit, "é" included, becomes one "?".
        if (u == '\\' || u == '(' || u == ')')
            out += '\\';
        out += (u >= 32 && u < 127) ? char(u) : '?';
    }
    return out + ')';
}

} // namespace

QByteArray makePdf(const QStringList &lines)
{
    QByteArray content = "BT\n/F1 20 Tf\n72 770 Td\n";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 1)
            content += "/F1 12 Tf\n";
        // Td moves relative to the start of the previous line, and y grows upwards: the third line
        // sits at 770 - 44 = 726.
        if (i > 0)
            content += "0 -22 Td\n";
        content += literal(lines[i]) + " Tj\n";
    }
    content += "ET\n";

    // An object's number is its place in this list plus one, and references such as "4 0 R" rely
    // on that order.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0, so five objects give "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes long, hence the padding to 10 digits and the space
    // before the line end.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace standin
