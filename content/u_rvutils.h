// Queries over topic documents.
#pragma once

#include <QStringList>

class QTextDocument;

// Adds the name of every anchor item of the document to the list, in
// document order, anchors in tables at any depth included; a name that
// appears twice is added twice. The caller sorts and removes duplicates as it
// needs.
void CollectAnchors(const QTextDocument &document, QStringList &list);
