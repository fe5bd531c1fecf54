/*
 * Gives the base log its shared behaviour and keeps a log in memory. A project problem becomes a
 * warning through AddWarning, so each log shows it its own way. Progress is ignored unless a log
 * overrides ShowProgress. Text prefixes only errors and warnings, and adds a line end only where
 * an entry's text has none.
 */
#include "export/u_exportlog.h"

#include "export/u_projectcheck.h"

void TOutputLog::AddProblem(const TProjectProblem &problem)
{
    AddWarning(ProblemLogText(problem));
}

void TOutputLog::ShowProgress(const QString &) {}

void TMemoryOutputLog::AddLine(const QString &text, int textStyle, int paragraphStyle)
{
    m_entries << TEntry{Line, text, textStyle, paragraphStyle};
}

void TMemoryOutputLog::AddError(const QString &text)
{
    m_entries << TEntry{Error, text, tsNormalText, psSpaceAfter};
}

void TMemoryOutputLog::AddWarning(const QString &text)
{
    m_entries << TEntry{Warning, text, tsNormalText, psSpaceAfter};
}

void TMemoryOutputLog::AddLink(const QString &text, int tag, int newParagraphStyle)
{
    m_entries << TEntry{Link, text, tsJump1, newParagraphStyle, tag};
}

QString TMemoryOutputLog::Text() const
{
    QString text;
    for (const TEntry &entry : m_entries) {
        if (entry.kind == Error)
            text += QStringLiteral("Error: ");
        else if (entry.kind == Warning)
            text += QStringLiteral("Warning: ");
        text += entry.text;
        if (!entry.text.endsWith('\n'))
            text += '\n';
    }
    return text;
}
