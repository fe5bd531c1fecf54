// The keyword tree stream: the binary form in which a project file keeps its
// keyword tree (base64-encoded in the StreamTreeText attribute).
//
// Layout, all integers little-endian:
//   12-byte signature (six 16-bit units, the fourth is the format version 2),
//   top-level row count (uint32), then one node chunk per top-level row.
// A chunk is: type (int32), size of the bytes that follow (int32), bytes.
//   node chunk (1)    = base chunk, then a user chunk (keyword rows only),
//                       then a caption chunk (when the text is not empty)
//   base chunk (2)    = child count (uint32), row height (uint32), state
//                       flags (uint16), alignment, check state, check type
//                       (one byte each), 4 reserved bytes, then the node
//                       chunks of the children when the row is initialised
//   caption chunk (3) = the row's text in UTF-16
//   user chunk (4)    = the keyword row's data as a value stream
//                       (util/u_enhstream.h): keyword, list of topic IDs
// Readers skip chunk types they do not know by their size.
#pragma once

#include "model/u_keywordtree.h"

#include <QByteArray>
#include <QByteArrayView>

// The whole tree in the stream format.
QByteArray WriteKeywordStream(const TKeywordTree &tree);

// Replaces the rows of Tree by those the stream holds. A stream that does
// not follow the format raises EStreamFormatError and leaves Tree unchanged.
void ReadKeywordStream(QByteArrayView data, TKeywordTree &tree);
