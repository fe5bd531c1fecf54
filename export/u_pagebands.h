// What a topic page adds around the topic's own document: the header band
// with the topic title, the footer band with the project's copyright, the
// credit line, the content background and the page's default font, as the
// page properties of the topic's level say. The exporters frame every page
// with it and the project editor its sample page, so what the author sees
// there is what the pages get. It writes no file and needs no folder.
#pragma once

#include "model/u_font.h"

#include <QString>

class QTextDocument;
class THTMLProperty;
class TProjectNode;

// The entry that governs a page at Level (the project's row is level 0, its
// children level 1): the level's own, else the default one; a project
// without any entry gets the initial values.
const THTMLProperty &PagePropertiesAt(const TProjectNode *projectNode, int level);

// The pieces of a page, each a paragraph of Page: the header before
// everything, the footer and the credit line after everything.
void AddHeader(QTextDocument &page, const THTMLProperty &properties, const QString &title);
void AddFooter(QTextDocument &page, const THTMLProperty &properties, const QString &copyright);
void AddCreditLine(QTextDocument &page);

// Turns Page, which holds a topic's document, into the topic's page: the
// bands the properties show, the credit line, the content background
// (unless the document sets its own) and DefaultFont as text style 0.
void FrameTopicPage(QTextDocument &page, const THTMLProperty &properties, const QString &title,
                    const QString &copyright, const TFVTFont &defaultFont);
