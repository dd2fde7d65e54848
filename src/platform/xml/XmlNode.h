#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace platform::xml {

// One node of read markup: an element (names, attributes, children) or a text node.
struct XmlNode {
    enum class Kind { Element, Text };

    Kind kind = Kind::Element;
    // Element name as written ("m:mfrac") and without its prefix ("mfrac").
    QString qualifiedName;
    QString name;
    // Attributes in document order, names as written, values with references resolved.
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlNode> children;
    // The characters of a text node, references resolved.
    QString text;

    bool isElement() const { return kind == Kind::Element; }
    bool isText() const { return kind == Kind::Text; }

    // Looks an attribute up by its local name.
    bool hasAttribute(const QString &localName) const;
    QString attribute(const QString &localName) const;

    // Only text children (or none): their characters joined; otherwise empty.
    bool hasSimpleContent() const;
    QString textContent() const;

    // The node as compact markup: elements without children close themselves ("<br/>"), text and
    // attribute values are escaped, nothing is indented.
    QString toMarkup() const;
    // The children's markup, one after another.
    QString childrenMarkup() const;

    static XmlNode element(const QString &name, std::vector<XmlNode> children = {});
    static XmlNode textNode(const QString &text);
};

struct XmlResult {
    bool ok = false;
    XmlNode root;
    QString error;
};

// XML's white space: blank, tab, line feed, carriage return (a no-break space is not one).
bool isXmlSpace(QChar c);
QString trimXmlSpace(const QString &text);

// What happens to the white space of text nodes: trimmed (and the node dropped when nothing is
// left), or kept as written, for formats where a value's blanks are data. KeepContent keeps it as
// Keep does for a reader that ignores blank text beside elements, which may then be left out (a
// tree with fewer nodes).
enum class TextSpace { Trim, Keep, KeepContent };

// Reads one document whose only top-level node is an element. Text nodes are trimmed of XML white
// space and dropped when nothing is left, unless `space` keeps them; comments and processing
// instructions are skipped; only the predefined entities and character references are resolved
// (other references stay as typed); a document type declaration is refused; nesting deeper than
// `maxDepth` elements is an error. Never throws.
XmlResult parse(const QString &markup, int maxDepth = 100, TextSpace space = TextSpace::Trim);

} // namespace platform::xml
