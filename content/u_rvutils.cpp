/*
 * Appends the text of every anchor item that DocumentItems finds in the document to the list.
 */
#include "content/u_rvutils.h"

#include "content/u_rvitems.h"

void CollectAnchors(const QTextDocument &document, QStringList &list)
{
    for (const TDocumentItem &entry : DocumentItems(document))
        if (entry.Item->TypeNumber() == rvsAnchorItem)
            list.append(entry.Item->Text());
}
