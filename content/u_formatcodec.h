// Text formats (QTextFormat) as the document stream stores them: the format
// type, then every property in ascending number order, each value led by a
// tag byte. See docs/document-stream.md for the value encodings.
#pragma once

#include "content/u_binstream.h"

#include <QTextFormat>

// Writes every property whose value has a storable type (see
// docs/document-stream.md); properties of other types are not stored.
void WriteFormat(TBinaryWriter &out, const QTextFormat &format);

// Reads a format written by WriteFormat. Refuses format types other than
// block, character, list and frame formats, property numbers out of order,
// object indices (they tie a format to the objects of one document) and any
// value that does not follow its encoding.
QTextFormat ReadFormat(TBinaryReader &in);

// The format without the given properties.
QTextFormat WithoutProperties(QTextFormat format, std::initializer_list<int> properties);
