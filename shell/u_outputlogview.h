// The compile dialog's log: a read-only rich-text view in which the compile
// run and the exporters write lines in the log's text and paragraph styles,
// error and warning entries with their icons, and links that carry a tag
// for the dialog to act on.
#pragma once

#include "export/u_exportlog.h"
#include "export/u_projectcheck.h"

#include <QTextBrowser>

#include <vector>

class TOutputLogView : public QTextBrowser, public TOutputLog
{
    Q_OBJECT

public:
    explicit TOutputLogView(QWidget *parent = nullptr);

    void AddLine(const QString &text, int textStyle, int paragraphStyle) override;
    void AddError(const QString &text) override;
    void AddWarning(const QString &text) override;
    void AddLink(const QString &text, int tag, int newParagraphStyle) override;
    // A warning entry whose text can be clicked.
    void AddProblem(const TProjectProblem &problem) override;
    void ShowProgress(const QString &text) override;

    // The problems of the log's entries, in the order added.
    const std::vector<TProjectProblem> &Problems() const { return m_problems; }
    // Empties the log.
    void Clear();
    // The log's entries, a paragraph per line, an icon written as its name
    // ("Error", "Warning").
    QString Text() const;

signals:
    // A link of the log was clicked.
    void LinkClicked(int tag);
    // The text of a problem's entry was clicked.
    void ProblemClicked(const TProjectProblem &problem);
    // A heading began a step of the run ("Generating HTML Files").
    void StepStarted(const QString &heading);
    // The current step has come this far ("page 3 of 40").
    void ProgressShown(const QString &text);

private:
    // Moves to the end, starting a paragraph in ParagraphStyle unless the
    // log is still empty, whose first paragraph is used instead.
    QTextCursor NewParagraph(int paragraphStyle);
    // Href, when given, makes the text a link that looks like plain text.
    void AddIconEntry(const QString &iconName, const QString &text, const QString &href = {});
    // Colours the link with Href as hovered (red) or not.
    void ShowHovered(const QString &href, bool hovered);

    bool m_empty = true;
    int m_linkCount = 0;
    QString m_hoveredHref;
    // The problems of the entries, by their number in the entries' links.
    std::vector<TProjectProblem> m_problems;
};
