#include "platform/xml/XmlDocument.h"

#include <QByteArrayView>

#include <cstring>

namespace platform::xml {

namespace {

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// `node` when it is an element, else its first element sibling after it; or a null node.
pugi::xml_node elementFrom(pugi::xml_node node)
{
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

// Whether an element lies deeper than `maxDepth` (the top-level element being at depth 1). Walks
// the tree without recursion, so that no nesting can exhaust the stack.
bool nestedTooDeeply(const pugi::xml_node &root, int maxDepth)
{
    int depth = 1;
    pugi::xml_node node = root;
    while (node) {
        if (depth > maxDepth)
            return true;
        pugi::xml_node next = elementFrom(node.first_child());
        if (next) {
            node = next;
            ++depth;
            continue;
        }
        // No element below: the next element after this one, or after an ancestor's.
        while (node != root) {
            next = elementFrom(node.next_sibling());
            if (next)
                break;
            node = node.parent();
            --depth;
        }
        if (node == root)
            return false;
        node = next;
    }
    return false;
}

// Whether the markup holds nothing but elements and text after its XML declaration: no comment,
// CDATA section, processing instruction or document type declaration. Then an element's text is
// one node, and blank text that is not an element's whole content stands beside elements. A zero
// byte, which the parser reads as the end (as it reads the last byte), is left to the full reading
// too, so that a broken document is refused with the same reason.
bool onlyElementsAndText(QByteArrayView markup)
{
    if (markup.contains('\0') || (markup.size() >= 2 && markup[markup.size() - 2] == '<'))
        return false;
    qsizetype from = 0;
    if (markup.startsWith("<?xml")) {
        from = markup.indexOf("?>");
        if (from < 0)
            return false;
    }
    return markup.indexOf("<!", from) < 0 && markup.indexOf("<?", from) < 0;
}

} // namespace

bool isBlank(const char *text)
{
    for (; *text; ++text)
        if (!isSpaceByte(*text))
            return false;
    return true;
}

const char *localName(const char *qualified)
{
    const char *colon = std::strchr(qualified, ':');
    return colon ? colon + 1 : qualified;
}

pugi::xml_node parseInPlace(pugi::xml_document &document, char *utf8, std::size_t size, int maxDepth,
                            TextSpace space, QString &error)
{
    // parse_doctype keeps a declaration, and parse_fragment text outside the element, as nodes so
    // that both can be refused below.
    unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;
    if (space == TextSpace::Keep ||
        (space == TextSpace::KeepContent && !onlyElementsAndText({utf8, qsizetype(size)})))
        options |= pugi::parse_ws_pcdata;
    else if (space == TextSpace::KeepContent)
        options |= pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(utf8, size, options, pugi::encoding_utf8);
    if (!parsed) {
        error =
            QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset);
        return {};
    }
    pugi::xml_node root;
    for (const pugi::xml_node &top : document.children()) {
        switch (top.type()) {
        case pugi::node_element:
            if (root) {
                error = QStringLiteral("more than one top-level element");
                return {};
            }
            root = top;
            break;
        case pugi::node_doctype:
            error = QStringLiteral("document type declarations are not accepted");
            return {};
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!isBlank(top.value())) {
                error = QStringLiteral("text outside the top-level element");
                return {};
            }
            break;
        default:
            break;
        }
    }
    if (!root) {
        error = QStringLiteral("no element found");
        return {};
    }
    if (nestedTooDeeply(root, maxDepth)) {
        error = QStringLiteral("markup nested deeper than %1 elements").arg(maxDepth);
        return {};
    }
    return root;
}

} // namespace platform::xml
