#pragma once
// Shared by the document tests: a dump of a tree, loading and writing through in-memory streams, and a
// document that uses every element class.
#include "ZeCollada.h"

#include <string>

/// Every element's class, published fields, kept values and children, one line each, indented by depth.
std::string colladaDump(const ZeCollada::Element& element);
/// Loads `text` into `document`; the parser's result.
bool colladaLoad(ZeCollada& document, const std::string& text);
std::string colladaSave(ZeCollada& document);
/// What `element.write` produces on its own.
std::string colladaWrite(ZeCollada::Element& element);
/// Bytes of the static allocator in use.
u32 colladaStaticUsed();

/// A document with at least one element of each class.
extern const char* const kColladaEveryClass;
