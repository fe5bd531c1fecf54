// Reading compiled help files back with chmlib's tools (package libchm-bin),
// so tests check what a reader of the ".chm" sees, not what we meant to write.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The names chmlib's enumeration lists in the file ("/A.htm", "/#SYSTEM"...),
// in its order; empty with Error set when enum_chmLib is missing or fails.
QStringList ChmFileNames(const QString &chmFile, QString *error);

// Extracts every file the enumeration lists into Folder; false with Error
// set when extract_chmLib is missing or fails.
bool ExtractChm(const QString &chmFile, const QString &folder, QString *error);

// The context-number table of a file extracted into Folder: context number
// to the page path stored for it (read from "#IVB" and "#STRINGS").
QMap<quint32, QString> ChmContextTable(const QString &folder);

// The keywords of the binary keyword index of a file extracted into Folder
// ("$WWKeywordLinks/BTree"), in stored order.
QStringList ChmIndexKeywords(const QString &folder);
