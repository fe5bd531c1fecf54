/*
 * Builds the text of a generated file in memory, one indented line at a time, and writes it out in
 * one go. The indent is the current block depth, which BeginBlock and EndBlock raise and lower.
 * They must be called in pairs.
 */
#include "util/u_scriptgen.h"

#include "util/u_charset.h"
#include "util/u_utils.h"

#include <QSaveFile>

TScriptGenerator::TScriptGenerator(const QString &fileName, const QString &indentText, int style)
    : m_fileName(fileName), m_indentText(indentText), m_style(style)
{}

void TScriptGenerator::AddLine(const QString &line)
{
    // The break goes before every line but the first, so the text never ends with one.
    if (!m_atStart)
        m_text += QLatin1String("\r\n");
    m_atStart = false;
    m_text += Indented(line);
}

QString TScriptGenerator::Indented(const QString &line) const
{
    // A negative depth from an extra EndBlock is clamped to zero indent.
    return m_indentText.repeated(qMax(m_depth, 0)) + line;
}

void TScriptGenerator::BeginBlock(bool withBrace)
{
    if (withBrace && WritesBraces())
        AddLine(QStringLiteral("{"));
    ++m_depth;
}

void TScriptGenerator::EndBlock(bool withBrace)
{
    // The depth drops before the closing brace is written, so the brace lines up with its opening
    // one.
    --m_depth;
    if (withBrace && WritesBraces())
        AddLine(QStringLiteral("}"));
}

void TScriptGenerator::SaveToFile(int codePage, TUnencodable mode)
{
    if (m_fileName.isEmpty())
        return;
    const bool systemCodePage =
        codePage == 0 || codePage == 1 || codePage == -1 || codePage == CharsetCodePage(0);
    const QByteArray bytes =
        EncodeForCodePage(TrimBlanks(m_text), systemCodePage ? AnsiCodePage() : codePage, mode);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EInOutError(QStringLiteral("write"), m_fileName, file.errorString());
    // Reached only on success; after a throw the text is kept.
    m_text.clear();
}
