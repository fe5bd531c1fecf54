// The fixed files every HTML site carries next to its pages: the tree menu's
// script, style sheet and pictures, and the relative-link script. They are
// compiled into the program (resources/core/site.qrc).
#pragma once

#include <QString>
#include <QStringList>

// The file names, in the order they are written.
const QStringList &SiteFixedFileNames();

// The bytes of one fixed file; empty for a name that is not one of them.
QByteArray SiteFixedFile(const QString &name);

// Writes every fixed file into Folder (which must exist), replacing files of
// the same name. Raises EExportError naming the file that cannot be written.
void WriteSiteFixedFiles(const QString &folder);
