// An indented text writer for generated files (site frames, tables of
// contents, help projects, constant files).
#pragma once

#include "util/u_codepage.h"

#include <QString>

class TScriptGenerator
{
public:
    // Style 0 and 2 write "{" and "}" around blocks; other styles only indent.
    // An empty file name makes a generator that never writes a file.
    explicit TScriptGenerator(const QString &fileName,
                              const QString &indentText = QStringLiteral("  "), int style = 1);

    const QString &FileName() const { return m_fileName; }
    const QString &Text() const { return m_text; }
    const QString &IndentText() const { return m_indentText; }
    int Style() const { return m_style; }
    int Depth() const { return m_depth; }
    bool AtStart() const { return m_atStart; }

    // Lines are separated by CR LF; no line break follows the last one.
    void AddLine(const QString &line);
    QString Indented(const QString &line) const;
    void BeginBlock(bool withBrace);
    void EndBlock(bool withBrace);

    // Writes the text, trimmed of leading and trailing blanks and line
    // breaks, to the file in the code page, replacing the file, and empties
    // the text. Code pages 0, 1, -1 and that of the US ASCII character set
    // mean the ANSI code page. Throws EInOutError when the file cannot be
    // written.
    void SaveToFile(int codePage, TUnencodable mode = TUnencodable::DecimalReference);

private:
    bool WritesBraces() const { return m_style == 0 || m_style == 2; }

    QString m_fileName;
    QString m_text;
    QString m_indentText;
    int m_style = 1;
    int m_depth = 0;
    bool m_atStart = true;
};
