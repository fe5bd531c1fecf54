// The output log of a compile run: the exporters write their progress and
// their problems into it, and the compile dialog shows it with its own text
// and paragraph styles and icons. The core library knows it only as this
// interface, so exports run without any window (tests, tools).
#pragma once

#include <QList>
#include <QString>

struct TProjectProblem;

// Text styles of the log, by number.
enum TLogTextStyle {
    tsNormalText = 0,
    tsHeading = 1,
    tsSubheading = 2,
    tsKeywords = 3,
    tsJump1 = 4,
    tsJump2 = 5,
    tsTitleText = 6,
};

// Paragraph styles of the log, by number.
enum TLogParagraphStyle {
    psParagraph = 0,
    psCentered = 1,
    psOK = 2,
    psError = 3,
    psDefault = 4,
    psSpaceAfter = 5,
};

// What the compile dialog does when a link of the log is clicked.
enum TLogLinkTag {
    ltAddNode = 1,
    ltSetCompilerPath = 2,
    ltOpenChm = 3,
    ltOpenHtml = 4,
    ltDownloadCompiler = 5,
};

class TOutputLog
{
public:
    virtual ~TOutputLog() = default;

    // The text as a new paragraph.
    virtual void AddLine(const QString &text, int textStyle, int paragraphStyle) = 0;
    // The error icon starting a new paragraph (paragraph style 5), followed
    // by the text in text style 0.
    virtual void AddError(const QString &text) = 0;
    // The same with the warning icon.
    virtual void AddWarning(const QString &text) = 0;
    // The text as a link (text style 4) carrying Tag: continuing the current
    // paragraph, or starting a new one in NewParagraphStyle.
    static constexpr int SameParagraph = -1;
    virtual void AddLink(const QString &text, int tag, int newParagraphStyle) = 0;
    // A problem the project check found: a warning entry saying where it
    // sits and what is wrong. A log in a window lets the author go there.
    virtual void AddProblem(const TProjectProblem &problem);
    // How far the current step has come ("page 3 of 40"), for a log that
    // shows progress apart from its entries; it adds no entry.
    virtual void ShowProgress(const QString &text);
};

// A log kept in memory, entry by entry: for tests and for runs without a
// window.
class TMemoryOutputLog : public TOutputLog
{
public:
    enum TKind { Line, Error, Warning, Link };
    struct TEntry
    {
        TKind kind;
        QString text;
        int textStyle = tsNormalText;
        // SameParagraph for a link that continues the current paragraph.
        int paragraphStyle = psParagraph;
        int tag = 0;
        bool operator==(const TEntry &) const = default;
    };

    void AddLine(const QString &text, int textStyle, int paragraphStyle) override;
    void AddError(const QString &text) override;
    void AddWarning(const QString &text) override;
    void AddLink(const QString &text, int tag, int newParagraphStyle) override;

    const QList<TEntry> &Entries() const { return m_entries; }
    // The texts of all entries, each on a line of its own, with "Error: " or
    // "Warning: " before the texts of those entries.
    QString Text() const;

private:
    QList<TEntry> m_entries;
};
