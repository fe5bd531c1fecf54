// Test documents: one that holds every kind of content the editor can make,
// and a description of a document's structure and formats that two documents
// can be compared by.
#pragma once

#include <QByteArray>
#include <QVariant>

class QTextDocument;

// Pictures used by the rich document, as file bytes.
QByteArray PngPicture();
QByteArray JpegPicture();

// Text style 0, root frame background and margins, paragraphs of every
// format, hyperlinks (one with colours under the pointer), lists (one
// interrupted and continued, one nested), horizontal rules, tables with
// merged cells and a table nested in a cell, a frame, pictures (one shown
// twice, one as a link) and the three content items.
void BuildRichDocument(QTextDocument &document);

// Everything the document stream keeps, as nested lists: the default font,
// text style 0, the root frame's format, pictures with their bytes, and the
// body element by element with every format's properties. Object indices,
// which number a document's own objects, are left out.
QVariant Describe(const QTextDocument &document);
// The body alone.
QVariant DescribeBody(const QTextDocument &document);
