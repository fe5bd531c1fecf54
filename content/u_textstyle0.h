// Text style 0 of a topic document: the style every character has unless its
// own format says otherwise. Its font is the document's default font; its
// colour and character set, which a QFont does not carry, are kept on the
// root frame's format so that they travel with the document.
#pragma once

#include "model/u_font.h"

#include <QByteArray>

class QTextDocument;

TFVTFont TextStyle0(const QTextDocument &document);
void SetTextStyle0(QTextDocument &document, const TFVTFont &style);
// Gives the document Style as its text style 0 unless it has it already;
// true when the document changed. Fonts are compared as the document holds
// them, so a size the document rounds does not count as a change each time.
bool ReplaceTextStyle0(QTextDocument &document, const TFVTFont &style);

// The colour and character set alone, for the document stream, which stores
// the default font exactly as a QFont.
TColor TextStyle0Color(const QTextDocument &document);
qint32 TextStyle0Charset(const QTextDocument &document);
void SetTextStyle0ColorAndCharset(QTextDocument &document, TColor color, qint32 charset);

// Gives a topic's stored document (Content bytes; empty: an empty document)
// Style as its text style 0, the way a new default font of the project
// reaches every topic. True when Content was rewritten; false, Content
// untouched, when the document has that style already or cannot be read.
bool ApplyTextStyle0(QByteArray &content, const TFVTFont &style);
