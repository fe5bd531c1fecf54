// Drawing a document the way the topic editor does, for tests and fuzz
// targets that must show a loaded document can be laid out and painted.
#pragma once

#include "content/u_rvitems.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

// Lays the document out at a narrow, a usual and a wide width and paints it
// each time with a cursor and a selection over everything, then asks where a
// click would land.
inline void LayOutAndDraw(QTextDocument &document)
{
    RegisterContentItems(document);
    QImage canvas(160, 160, QImage::Format_ARGB32_Premultiplied);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    for (const qreal width : {1.0, 300.0, 2000.0}) {
        document.setTextWidth(width);
        QAbstractTextDocumentLayout::PaintContext context;
        context.cursorPosition = document.characterCount() / 2;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = all;
        selection.format.setBackground(Qt::darkBlue);
        context.selections << selection;
        QPainter painter(&canvas);
        document.documentLayout()->draw(&painter, context);
        document.documentLayout()->hitTest(QPointF(width / 2, 10), Qt::FuzzyHit);
    }
}
