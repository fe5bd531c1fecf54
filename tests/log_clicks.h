// Clicking in the compile dialog's log the way a person does: on the text
// of a link, with the mouse.
#pragma once

#include "shell/u_outputlogview.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Clicks the link of the log that shows exactly Text.
inline void ClickLogLink(TOutputLogView &log, const QString &text)
{
    QTextDocument &document = *log.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().text() != text || !fragment.fragment().charFormat().isAnchor())
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.fragment().position() + 1);
            log.setTextCursor(cursor);
            log.ensureCursorVisible();
            const QPoint point = log.cursorRect(cursor).center();
            QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, point);
            return;
        }
    }
    ADD_FAILURE() << "no link " << text.toStdString();
}
