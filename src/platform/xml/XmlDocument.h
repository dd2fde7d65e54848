#pragma once

#include "platform/xml/XmlNode.h"

#include <QString>

#include <pugixml.hpp>

#include <cstddef>

namespace platform::xml {

// Whether `text` (UTF-8, ended by a zero) is empty or only XML white space.
bool isBlank(const char *text);

// The part of an element name after its prefix ("mfrac" of "m:mfrac").
const char *localName(const char *qualified);

// Reads one document from the UTF-8 bytes at `utf8` into `document`, in place: the bytes are
// changed and the document's names and texts point into them, so they must outlive it. The
// document rules and the error texts are those of parse(). Returns the top-level element, or a
// null node with `error` set.
pugi::xml_node parseInPlace(pugi::xml_document &document, char *utf8, std::size_t size, int maxDepth,
                            TextSpace space, QString &error);

} // namespace platform::xml
