/*
 * Parses the command line into TCmdOptions through a table of item objects, and prints the help
 * and version screens. The constructor builds the table with DefineOptions and offers each
 * parameter to the items in table order until one Match takes it. That item stores the value into
 * the option field it references, and the table is then dropped. HelpScreen builds a throwaway
 * table to print it. A single process-wide instance is set by InitCmdOptions and read through
 * CmdOptions, and Report ends a command-line run once.
 */
#include "shell/u_cmdline.h"

#include "shell/u_consolestatus.h"
#include "shell/u_version.h"
#include "util/u_utils.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Equal length plus a prefix match compares the whole text, so "/c" never matches "/cx" or "/c-".
bool SameTextIgnoringAsciiCase(const QString &a, const QString &b)
{
    return a.size() == b.size() && StartsWith(a, b, true);
}

// The help screen lines up the descriptions in one column.
constexpr qsizetype SwitchColumnWidth = 15;

// Set wins: when both are given the result is true; when neither is given there is no value, so
// the project's flag stays as it is.
std::optional<bool> SwitchPair(bool set, bool unset)
{
    if (set)
        return true;
    if (unset)
        return false;
    return std::nullopt;
}

void WriteToStandardOutput(const QString &text)
{
    // The text is written as raw bytes and flushed, so it is out before the program returns or the
    // event loop ends.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString PadRight(const QString &text, qsizetype width)
{
    // Pads to the column but never cuts: "/oxc=[Value]" has 12 characters and gets 3 spaces, while
    // a name of 15 or more stays as it is and pushes its description right.
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

} // namespace

TItem::TItem(const QString &name, const QString &description)
    : m_Name(name), m_Description(description)
{}

bool TItem::Match(const QString &, int)
{
    // A plain item takes nothing, so separators in the table never stop a scan.
    return false;
}

TStringItem::TStringItem(const QString &name, const QString &description, QString &target)
    : TItem(name, description), m_Target(target)
{}

QString TStringItem::Suffix() const
{
    return QStringLiteral("[Value]");
}

bool TStringItem::Match(const QString &parameter, int)
{
    // The prefix is compared case-sensitively; "/oxc=" alone stores an empty value.
    if (!parameter.startsWith(Name()))
        return false;
    m_Target = parameter.mid(Name().size());
    return true;
}

TBoolItem::TBoolItem(const QString &name, const QString &description, bool &target)
    : TItem(name, description), m_Target(target)
{}

bool TBoolItem::Match(const QString &parameter, int)
{
    if (SameTextIgnoringAsciiCase(parameter, Name())) {
        m_Target = true;
        return true;
    }
    // The "-" form stores false, so "/c-" after "/c" undoes it; whichever is given last wins.
    if (SameTextIgnoringAsciiCase(parameter, Name() + QLatin1Char('-'))) {
        m_Target = false;
        return true;
    }
    return false;
}

TVariableItem::TVariableItem(const QString &name, const QString &description, QStringList &names,
                             QStringList &values)
    : TItem(name, description), m_Names(names), m_Values(values)
{}

bool TVariableItem::Match(const QString &parameter, int)
{
    // The table shows "/v[Name]=", but what introduces a variable is "/v".
    static const QString prefix = QStringLiteral("/v");
    // For "/vTitle=My Help" the name is "Title" and the value "My Help". Only the first "="
    // splits, so the value may contain more of them. A parameter without "=" is not a variable.
    const qsizetype equals = parameter.indexOf(QLatin1Char('='));
    if (!parameter.startsWith(prefix) || equals < 0)
        return false;
    const QString name = parameter.mid(prefix.size(), equals - prefix.size());
    const QString value = parameter.mid(equals + 1);
    for (qsizetype i = 0; i < m_Names.size(); ++i) {
        if (SameTextIgnoringAsciiCase(m_Names[i], name)) {
            m_Values[i] = value;
            return true;
        }
    }
    m_Names.append(name);
    m_Values.append(value);
    return true;
}

// The name only keeps the item from counting as a separator: it is never
// compared (the file is recognised by position) and, without a description,
// never printed.
TFileItem::TFileItem(QString &target) : TStringItem(QStringLiteral("[FileName]"), QString(), target)
{}

bool TFileItem::Match(const QString &parameter, int position)
{
    // Only the first parameter, and only when it names an existing regular file; anything else
    // goes on to the other items.
    if (position != 1 || !QFileInfo(parameter).isFile())
        return false;
    Target() = parameter;
    return true;
}

TLongOptionItem::TLongOptionItem(const QString &name, bool &target)
    : TItem(name, QString()), m_Target(target)
{}

bool TLongOptionItem::Match(const QString &parameter, int)
{
    if (parameter != Name())
        return false;
    m_Target = true;
    return true;
}

TCmdOptions::TCmdOptions(const QStringList &parameters)
{
    DefineOptions();
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        // Positions count from 1, the first parameter after the program name.
        const int position = int(i) + 1;
        // The first item that takes a parameter ends its scan, and a parameter that no item takes
        // is dropped without a message.
        for (const auto &item : m_Items) {
            if (item->Match(parameters[i], position))
                break;
        }
    }
    // The table is needed only while parsing; HelpScreen builds its own.
    m_Items.clear();
}

TCmdOptions::~TCmdOptions() = default;

std::optional<bool> TCmdOptions::ChmFlag() const
{
    return SwitchPair(m_SetChm, m_UnsetChm);
}

std::optional<bool> TCmdOptions::HtmlFlag() const
{
    return SwitchPair(m_SetHtml, m_UnsetHtml);
}

void TCmdOptions::DefineOptions()
{
    // The file item comes first, so a project path at position 1 is taken before any switch item
    // sees it.
    AddFile(m_InputFile);
    AddBool(QStringLiteral("/c"), m_Compile,
            QStringLiteral("Compile the Folivant \"FileName\" using project's settings"));
    AddSeparator();
    AddBool(QStringLiteral("/sxc"), m_SetChm,
            QStringLiteral("Set the CHM compilation flag for the project"));
    AddBool(QStringLiteral("/sxh"), m_SetHtml,
            QStringLiteral("Set the HTML compilation flag for the project"));
    AddBool(QStringLiteral("/uxc"), m_UnsetChm,
            QStringLiteral("Unset the CHM compilation flag for the project"));
    AddBool(QStringLiteral("/uxh"), m_UnsetHtml,
            QStringLiteral("Unset the HTML compilation flag for the project"));
    AddSeparator();
    AddDirFile(QStringLiteral("/oxc="), m_ChmOutput,
               QStringLiteral("Set the CHM export output file"));
    AddDirFile(QStringLiteral("/oxh="), m_HtmlOutput,
               QStringLiteral("Set the HTML export output file"));
    AddBool(QStringLiteral("/ph"), m_PurgeHtml,
            QStringLiteral("Purge HTML \"Files\" directory before exporting"));
    AddSeparator();
    AddVariable(QStringLiteral("/v[Name]="),
                QStringLiteral("Set the [Value] of variable [Name] or create a new variable"));
    AddSeparator();
    AddBool(QStringLiteral("/s"), m_SaveBack,
            QStringLiteral("Save back command line settings to the project"));
    AddSeparator();
    AddBool(QStringLiteral("/h"), m_ShowHelp, QStringLiteral("Show this help screen."));
    // "/?" sets the same field as "/h"; without a description it stays off the help screen.
    AddBool(QStringLiteral("/?"), m_ShowHelp, QString());
    // Not on the help screen, whose lines are the program's own switches.
    AddLongOption(QStringLiteral("--help"), m_LongHelp);
    AddLongOption(QStringLiteral("--version"), m_ShowVersion);
}

void TCmdOptions::AddBool(const QString &name, bool &target, const QString &description)
{
    m_Items.push_back(std::make_unique<TBoolItem>(name, description, target));
}

void TCmdOptions::AddSeparator()
{
    m_Items.push_back(std::make_unique<TItem>(QString(), QString()));
}

void TCmdOptions::AddVariable(const QString &name, const QString &description)
{
    m_Items.push_back(
        std::make_unique<TVariableItem>(name, description, m_VariableNames, m_VariableValues));
}

void TCmdOptions::AddFile(QString &target)
{
    m_Items.push_back(std::make_unique<TFileItem>(target));
}

void TCmdOptions::AddDirFile(const QString &name, QString &target, const QString &description)
{
    m_Items.push_back(std::make_unique<TDirFileItem>(name, description, target));
}

void TCmdOptions::AddLongOption(const QString &name, bool &target)
{
    m_Items.push_back(std::make_unique<TLongOptionItem>(name, target));
}

QString TCmdOptions::VersionLine()
{
    return QStringLiteral("Folivant %1").arg(QLatin1String(ProgramVersion));
}

QString TCmdOptions::HelpScreen()
{
    // A default object serves only to walk the table; its fields are never read.
    TCmdOptions table;
    table.DefineOptions();

    QStringList lines = {
        VersionLine(), // all that "--version" prints
        QStringLiteral("Copyright (C) Orvane Software. All rights reserved."),
        QString(),
        QStringLiteral("Folivant [FileName] [Parameters]"),
        QString(),
        QStringLiteral("Parameters list:"),
    };
    for (const auto &item : table.m_Items) {
        // Separators have an empty name and give a blank line. Items without a description (the
        // file, "/?", the long options) print nothing.
        if (item->Name().isEmpty())
            lines.append(QString());
        if (!item->Description().isEmpty())
            lines.append(PadRight(item->Name() + item->Suffix(), SwitchColumnWidth) +
                         QLatin1String("  ") + item->Description());
    }
    lines.append(QString());

    // CR LF ends every line on every platform, which is why PrintHelp switches Windows output to
    // binary mode.
    const QLatin1String lineEnd("\r\n");
    return lines.join(lineEnd) + lineEnd;
}

void TCmdOptions::PrintHelp()
{
#ifdef Q_OS_WIN
    // The screen brings its own CR LF; text mode would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    WriteToStandardOutput(HelpScreen());
}

void TCmdOptions::PrintVersion()
{
    WriteToStandardOutput(VersionLine() + QLatin1Char('\n'));
}

void TCmdOptions::Report(const QString &message, int exitCode)
{
    // The flag stays set for the whole process, so only the first report writes its line and
    // chooses the exit code.
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    // The report stands alone on its line, also when both go to a terminal.
    ClearConsoleStatus();
    WriteToStandardOutput(message + QLatin1Char('\n'));
    // This asks the event loop to return with the code; the caller goes on until control gets back
    // to the loop.
    QCoreApplication::exit(exitCode);
}

QStringList CommandLineParameters(int argc, char **argv)
{
    QStringList parameters;
    // argv[0], the program itself, is skipped.
    for (int i = 1; i < argc; ++i)
        parameters.append(QString::fromLocal8Bit(argv[i]));
    return parameters;
}

namespace {

std::unique_ptr<TCmdOptions> &CmdOptionsInstance()
{
    static std::unique_ptr<TCmdOptions> instance;
    return instance;
}

} // namespace

void InitCmdOptions(const QStringList &parameters)
{
    CmdOptionsInstance() = std::make_unique<TCmdOptions>(parameters);
}

const TCmdOptions &CmdOptions()
{
    std::unique_ptr<TCmdOptions> &instance = CmdOptionsInstance();
    // Read before InitCmdOptions, it makes an options object from an empty list, with every switch
    // off and every text empty.
    if (!instance)
        instance = std::make_unique<TCmdOptions>(QStringList());
    return *instance;
}
