// Writes the manual page folivant.1 from the two texts that already describe
// the command line, so the three cannot drift apart: the program's help
// screen gives the synopsis and the options, the README's introduction the
// description and its "Command line" section the usage, the report lines and
// exit codes. A README without that section fails the build.
//
//   folivant_make_manpage <README.md> <release date> <folivant.1>
//
// The README is read as the small part of Markdown it uses: paragraphs,
// "###" headings, "- " lists, fenced code, tables, `code`, **strong** and
// *emphasis*.
#include "shell/u_cmdline.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

const QString ProgramName = QStringLiteral("folivant");

// Text safe in a roff line: backslashes and dashes escaped, every character
// beyond ASCII named by its code point, so any groff shows it.
QString EscapeRoff(const QString &text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\')
            out += QLatin1String("\\e");
        else if (c == U'-')
            out += QLatin1String("\\-");
        else if (c > 0x7e)
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += QChar(char16_t(c));
    }
    return out;
}

// Inline Markdown as roff fonts: `code` and **strong** bold, *emphasis*
// italic; everything else escaped.
QString Inline(const QString &text)
{
    static const QRegularExpression span(
        QStringLiteral("`([^`]+)`|\\*\\*([^*]+)\\*\\*|\\*([^*]+)\\*"));
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &m : span.globalMatch(text)) {
        out += EscapeRoff(text.mid(at, m.capturedStart() - at));
        const bool italic = m.capturedLength(3) > 0;
        const QString inner = m.captured(1) + m.captured(2) + m.captured(3);
        out += (italic ? QLatin1String("\\fI") : QLatin1String("\\fB")) + EscapeRoff(inner) +
               QLatin1String("\\fR");
        at = m.capturedEnd();
    }
    return out + EscapeRoff(text.mid(at));
}

// A line of running text; one that would begin with a control character
// is kept from being read as a request.
QString TextLine(const QString &roff)
{
    return roff.startsWith(QLatin1Char('.')) || roff.startsWith(QLatin1Char('\''))
               ? QLatin1String("\\&") + roff
               : roff;
}

QStringList TableCells(const QString &line)
{
    QString inner = line.trimmed();
    inner = inner.mid(1, inner.size() - (inner.endsWith(QLatin1Char('|')) ? 2 : 1));
    QStringList cells = inner.split(QLatin1Char('|'));
    for (QString &cell : cells)
        cell = Inline(cell.trimmed());
    return cells;
}

// The Markdown lines of one README part as roff.
QStringList MarkdownToRoff(const QStringList &lines)
{
    QStringList out;
    QStringList paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            out << QStringLiteral(".PP") << TextLine(Inline(paragraph.join(QLatin1Char(' '))));
        paragraph.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty()) {
            endParagraph();
        } else if (line.startsWith(QLatin1String("```"))) {
            endParagraph();
            out << QStringLiteral(".PP") << QStringLiteral(".RS 4") << QStringLiteral(".nf");
            for (++i; i < lines.size() && !lines[i].startsWith(QLatin1String("```")); ++i)
                out << TextLine(EscapeRoff(lines[i]));
            out << QStringLiteral(".fi") << QStringLiteral(".RE");
        } else if (line.startsWith(QLatin1String("### "))) {
            endParagraph();
            out << QStringLiteral(".SS ") + Inline(line.mid(4));
        } else if (line.startsWith(QLatin1String("- "))) {
            endParagraph();
            QString item = line.mid(2);
            for (; i + 1 < lines.size() && lines[i + 1].startsWith(QLatin1String("  ")); ++i)
                item += QLatin1Char(' ') + lines[i + 1].trimmed();
            out << QStringLiteral(".IP \\(bu 2") << TextLine(Inline(item));
        } else if (line.startsWith(QLatin1Char('|'))) {
            // Header, rule, rows; tbl lays them out with tabs between cells.
            endParagraph();
            const QStringList header = TableCells(line);
            out << QStringLiteral(".PP") << QStringLiteral(".TS")
                << QStringList(header.size(), QStringLiteral("lb")).join(QLatin1Char(' '))
                << QStringList(header.size(), QStringLiteral("l")).join(QLatin1Char(' ')) +
                       QLatin1Char('.')
                << header.join(QLatin1Char('\t'));
            for (i += 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i)
                out << TableCells(lines[i]).join(QLatin1Char('\t'));
            --i;
            out << QStringLiteral(".TE");
        } else {
            paragraph << line.trimmed();
        }
    }
    endParagraph();
    return out;
}

// How deep a README line heads a section: 1 for "#", 2 for "##"; 0 for
// any other line.
int HeadingLevel(const QString &line)
{
    int level = 0;
    while (level < line.size() && line[level] == QLatin1Char('#'))
        ++level;
    return level > 0 && line.mid(level).startsWith(QLatin1Char(' ')) ? level : 0;
}

// The lines of the README below the heading Heading up to the next heading;
// with Subsections, headings below its own level are taken in. None when the
// README has no such heading. Code blocks hold no headings.
std::optional<QStringList> Section(const QStringList &readme, const QString &heading,
                                   bool subsections)
{
    const qsizetype start = readme.indexOf(heading);
    if (start < 0)
        return std::nullopt;
    const int level = HeadingLevel(heading);
    QStringList section;
    bool code = false;
    for (qsizetype i = start + 1; i < readme.size(); ++i) {
        const QString &line = readme[i];
        if (line.startsWith(QLatin1String("```")))
            code = !code;
        const int lineLevel = code ? 0 : HeadingLevel(line);
        if (lineLevel > 0 && (!subsections || lineLevel <= level))
            break;
        section << line;
    }
    return section;
}

// The help screen's options: a tagged paragraph each.
QStringList Options(const QStringList &helpScreen)
{
    static const QRegularExpression option(QStringLiteral("^(\\S+)\\s{2,}(\\S.*)$"));
    QStringList out;
    const qsizetype start = helpScreen.indexOf(QStringLiteral("Parameters list:"));
    for (qsizetype i = start + 1; start >= 0 && i < helpScreen.size(); ++i) {
        const QRegularExpressionMatch m = option.match(helpScreen[i]);
        if (m.hasMatch())
            out << QStringLiteral(".TP")
                << QStringLiteral("\\fB") + EscapeRoff(m.captured(1)) + QStringLiteral("\\fR")
                << TextLine(EscapeRoff(m.captured(2)));
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: folivant_make_manpage <README.md> <release date> <output>\n");
        return 2;
    }
    QFile readmeFile(QString::fromLocal8Bit(argv[1]));
    if (!readmeFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "folivant_make_manpage: cannot read %s\n", argv[1]);
        return 1;
    }
    const QStringList readme = QString::fromUtf8(readmeFile.readAll()).split(QLatin1Char('\n'));
    // The introduction ends where the README's first section begins.
    const std::optional<QStringList> description =
        Section(readme, QStringLiteral("# Folivant"), false);
    const std::optional<QStringList> usage =
        Section(readme, QStringLiteral("## Command line"), true);
    if (!description || !usage) {
        std::fprintf(stderr,
                     "folivant_make_manpage: %s has no \"# Folivant\" introduction or no "
                     "\"## Command line\" section\n",
                     argv[1]);
        return 1;
    }

    const QStringList helpScreen =
        TCmdOptions::HelpScreen().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // "Folivant [FileName] [Parameters]": the usage line, under the
    // program's installed name.
    const QString usageLine = helpScreen.value(3);
    const QString arguments = usageLine.mid(usageLine.indexOf(QLatin1Char(' ')) + 1);

    QStringList page{
        // Tables need tbl, which this first line asks man to run.
        QStringLiteral("'\\\" t"),
        QStringLiteral(".TH FOLIVANT 1 \"%1\" \"%2\" \"User Commands\"")
            .arg(QString::fromLocal8Bit(argv[2]), EscapeRoff(TCmdOptions::VersionLine())),
        QStringLiteral(".SH NAME"),
        ProgramName + QStringLiteral(" \\- help-authoring tool for compiled HTML Help, web sites "
                                     "and help-context constants"),
        QStringLiteral(".SH SYNOPSIS"),
        QStringLiteral(".B ") + ProgramName,
        EscapeRoff(arguments),
        QStringLiteral(".br"),
        QStringLiteral(".B ") + ProgramName + QStringLiteral(" \\-\\-help"),
        QStringLiteral(".br"),
        QStringLiteral(".B ") + ProgramName + QStringLiteral(" \\-\\-version"),
        QStringLiteral(".SH DESCRIPTION"),
    };
    page << MarkdownToRoff(*description);
    page << QStringLiteral(".SH OPTIONS") << Options(helpScreen);
    page << QStringLiteral(".TP") << QStringLiteral("\\fB\\-\\-help\\fR")
         << QStringLiteral("Show the help screen and end with exit code 0.");
    page << QStringLiteral(".TP") << QStringLiteral("\\fB\\-\\-version\\fR")
         << QStringLiteral("Print the version line and end with exit code 0.");
    page << QStringLiteral(".SH USAGE") << MarkdownToRoff(*usage);
    page << QStringLiteral(".SH FILES") << QStringLiteral(".TP")
         << QStringLiteral("\\fI~/.config/Orvane Software/Folivant.conf\\fR")
         << QStringLiteral("The configuration: window placement, recent projects and the HTML "
                           "Help compiler.")
         << QStringLiteral(".TP") << QStringLiteral("\\fI/usr/share/doc/folivant/examples/\\fR")
         << QStringLiteral("Quillpad.fvt, a sample help project.");
    page << QStringLiteral(".SH SEE ALSO") << QStringLiteral(".BR chmcmd (1)");

    QFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write((page.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0) {
        std::fprintf(stderr, "folivant_make_manpage: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
