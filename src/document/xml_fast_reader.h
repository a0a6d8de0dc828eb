#pragma once

#include <QString>

#include "document/xml_tree.h"

namespace op {

// Reads the elements inside the root of a template or settings document straight from the text, many times
// faster than a general XML reader. It takes only the plain form the program writes: elements with quoted
// attributes, the five predefined entities and character references, and blanks between elements. Anything
// else (comments, text, namespaces, literal line breaks in values, faults of any kind) makes it give up, and
// the caller reads the document with the general reader, which also gives the messages for faults.
//
// `from` is the offset just after the root's start tag. On success the children are appended to `root` and
// true is returned; on false `root` is left unusable.
bool readRootContentFast(const QString &text, qsizetype from, XmlElement &root, const QString &rootTag);

}  // namespace op
