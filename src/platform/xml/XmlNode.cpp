#include "platform/xml/XmlNode.h"

#include "platform/xml/XmlDocument.h"

namespace platform::xml {

bool isXmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

QString trimXmlSpace(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isXmlSpace(text[start]))
        ++start;
    // The second loop stops at start, so a text of blanks alone ends with start == end and gives
    // an empty string. " a " gives start 1 and end 2, hence mid(1, 1) = "a".
    while (end > start && isXmlSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

namespace {

QString localName(const QString &qualified)
{
    // Splits at the first colon: in "m:mfrac" it is at index 1 and mid(2) gives "mfrac". A name
    // without a colon is returned whole.
    const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QString escaped(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '\r':
            // A raw carriage return would be read back as a line feed.
            out += QStringLiteral("&#13;");
            break;
        case '"':
            // Attribute values are written between double quotes, so a quote inside one would end
            // it early. In text a quote has no special meaning and stays as it is.
            if (attribute) {
                out += QStringLiteral("&quot;");
                break;
            }
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

void appendMarkup(const XmlNode &node, QString &out)
{
    if (node.isText()) {
        out += escaped(node.text, false);
        return;
    }
    out += QLatin1Char('<') + node.qualifiedName;
    for (const auto &[key, value] : node.attributes)
        out += QLatin1Char(' ') + key + QStringLiteral("=\"") + escaped(value, true) + QLatin1Char('"');
    if (node.children.empty()) {
        out += QStringLiteral("/>");
        return;
    }
    out += QLatin1Char('>');
    for (const XmlNode &child : node.children)
        appendMarkup(child, out);
    out += QStringLiteral("</") + node.qualifiedName + QLatin1Char('>');
}

// The markup's depth was checked when it was read, which bounds the recursion.
void convert(const pugi::xml_node &from, XmlNode &to, TextSpace space)
{
    to.kind = XmlNode::Kind::Element;
    to.qualifiedName = QString::fromUtf8(from.name());
    to.name = localName(to.qualifiedName);
    for (const pugi::xml_attribute &a : from.attributes())
        to.attributes.emplace_back(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
    for (const pugi::xml_node &child : from.children()) {
        switch (child.type()) {
        case pugi::node_element: {
            XmlNode element;
            convert(child, element, space);
            to.children.push_back(std::move(element));
            break;
        }
        case pugi::node_pcdata:
        case pugi::node_cdata: {
            const QString raw = QString::fromUtf8(child.value());
            const QString text = space == TextSpace::Trim ? trimXmlSpace(raw) : raw;
            if (!text.isEmpty())
                to.children.push_back(XmlNode::textNode(text));
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

bool XmlNode::hasAttribute(const QString &localNameWanted) const
{
    for (const auto &[key, value] : attributes)
        if (localName(key) == localNameWanted)
            return true;
    return false;
}

QString XmlNode::attribute(const QString &localNameWanted) const
{
    // The first match in document order wins when two prefixes share a local name. A missing
    // attribute and an empty one both give an empty string; hasAttribute() tells them apart.
    for (const auto &[key, value] : attributes)
        if (localName(key) == localNameWanted)
            return value;
    return {};
}

bool XmlNode::hasSimpleContent() const
{
    for (const XmlNode &child : children)
        if (child.isElement())
            return false;
    return true;
}

QString XmlNode::textContent() const
{
    if (isText())
        return text;
    QString out;
    // One text can be spread over several nodes, such as characters beside a CDATA section, so
    // they are joined. Mixed content gives an empty string, not a part of the text.
    if (hasSimpleContent())
        for (const XmlNode &child : children)
            out += child.text;
    return out;
}

QString XmlNode::toMarkup() const
{
    QString out;
    appendMarkup(*this, out);
    return out;
}

QString XmlNode::childrenMarkup() const
{
    QString out;
    for (const XmlNode &child : children)
        appendMarkup(child, out);
    return out;
}

XmlNode XmlNode::element(const QString &qualified, std::vector<XmlNode> children)
{
    XmlNode node;
    node.qualifiedName = qualified;
    node.name = localName(qualified);
    node.children = std::move(children);
    return node;
}

XmlNode XmlNode::textNode(const QString &content)
{
    XmlNode node;
    node.kind = Kind::Text;
    node.text = content;
    return node;
}

XmlResult parse(const QString &markup, int maxDepth, TextSpace space)
{
    XmlResult result;
    QByteArray bytes = markup.toUtf8();
    pugi::xml_document doc;
    const pugi::xml_node root =
        parseInPlace(doc, bytes.data(), std::size_t(bytes.size()), maxDepth, space, result.error);
    if (!root)
        return result;
    convert(root, result.root, space);
    result.ok = true;
    return result;
}

} // namespace platform::xml
