// The command line: the option table, its parser and the help screen.
//
// "Folivant [FileName] [Parameters]" — the parser reads each parameter once,
// offers it to the option items in table order and lets the first item that
// recognises it store its meaning. Unknown parameters are ignored silently.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// An entry of the option table. A plain item is a separator on the help screen
// and recognises nothing; the derived items each recognise one kind of
// parameter and store its meaning into a field of the options.
class TItem
{
public:
    TItem(const QString &name, const QString &description);
    virtual ~TItem() = default;

    // The switch as the help screen prints it; empty for a separator.
    const QString &Name() const { return m_Name; }
    // The help text; an item without one is left off the help screen.
    const QString &Description() const { return m_Description; }
    // What the help screen prints right after the name.
    virtual QString Suffix() const { return {}; }

    // Whether the item takes the parameter at the position (1 for the first
    // after the program name). Taking it stores its meaning.
    virtual bool Match(const QString &parameter, int position);

private:
    QString m_Name;
    QString m_Description;
};

// "/oxc=path": the parameter begins with the name, letter case included; the
// rest of it, possibly empty, is the value.
class TStringItem : public TItem
{
public:
    TStringItem(const QString &name, const QString &description, QString &target);
    QString Suffix() const override;
    bool Match(const QString &parameter, int position) override;

protected:
    QString &Target() const { return m_Target; }

private:
    QString &m_Target;
};

// "/c" turns the switch on, "/c-" off; letter case does not matter.
class TBoolItem : public TItem
{
public:
    TBoolItem(const QString &name, const QString &description, bool &target);
    bool Match(const QString &parameter, int position) override;

private:
    bool &m_Target;
};

// "/vName=Value": sets a variable. A name given twice (in any letter case)
// keeps its first spelling and takes the last value.
class TVariableItem : public TItem
{
public:
    TVariableItem(const QString &name, const QString &description, QStringList &names,
                  QStringList &values);
    bool Match(const QString &parameter, int position) override;

private:
    QStringList &m_Names;
    QStringList &m_Values;
};

// The project file: only the first parameter, and only when it names an
// existing file.
class TFileItem : public TStringItem
{
public:
    explicit TFileItem(QString &target);
    bool Match(const QString &parameter, int position) override;
};

// "--help", "--version": the long options of the platform's programs, taken
// only when the parameter is the option itself, letter case included.
class TLongOptionItem : public TItem
{
public:
    TLongOptionItem(const QString &name, bool &target);
    bool Match(const QString &parameter, int position) override;

private:
    bool &m_Target;
};

// An output path given as the value of a switch.
class TDirFileItem : public TStringItem
{
public:
    using TStringItem::TStringItem;
};

// What the command line asks for. Read-only once parsed.
class TCmdOptions
{
public:
    // Parses the parameters that follow the program name.
    explicit TCmdOptions(const QStringList &parameters);
    TCmdOptions(const TCmdOptions &) = delete;
    TCmdOptions &operator=(const TCmdOptions &) = delete;
    ~TCmdOptions();

    // "/sxc": switch the compiled-help output on. Wins over UnsetChm().
    bool SetChm() const { return m_SetChm; }
    // "/uxc": switch the compiled-help output off.
    bool UnsetChm() const { return m_UnsetChm; }
    // "/c": compile the project and end.
    bool Compile() const { return m_Compile; }
    // "/sxh": switch the HTML output on. Wins over UnsetHtml().
    bool SetHtml() const { return m_SetHtml; }
    // "/uxh": switch the HTML output off.
    bool UnsetHtml() const { return m_UnsetHtml; }
    // The project file exactly as typed; empty when the first parameter named
    // no existing file.
    const QString &InputFile() const { return m_InputFile; }
    // "/oxc=": the compiled-help output file exactly as typed; empty = keep.
    const QString &ChmOutput() const { return m_ChmOutput; }
    // "/oxh=": the HTML output file exactly as typed; empty = keep.
    const QString &HtmlOutput() const { return m_HtmlOutput; }
    // "/ph": empty the HTML "Files" folder before exporting.
    bool PurgeHtml() const { return m_PurgeHtml; }
    // "/s": save the overrides back into the project file.
    bool SaveBack() const { return m_SaveBack; }
    // "/v": variable names in order of first appearance, and their values at
    // the same positions.
    const QStringList &VariableNames() const { return m_VariableNames; }
    const QStringList &VariableValues() const { return m_VariableValues; }
    // "/h" or "/?": show the help screen and end.
    bool ShowHelp() const { return m_ShowHelp; }
    // "--help": show the help screen and end successfully, as the platform's
    // programs do.
    bool LongHelp() const { return m_LongHelp; }
    // "--version": show the version line and end successfully.
    bool ShowVersion() const { return m_ShowVersion; }

    // What becomes of the project's compiled-help flag: on when "/sxc" was
    // given, even together with "/uxc"; off for "/uxc" alone; else unchanged.
    std::optional<bool> ChmFlag() const;
    // The same for the HTML flag with "/sxh" and "/uxh".
    std::optional<bool> HtmlFlag() const;

    // "Folivant 1.9": the first line of the help screen and all that
    // "--version" prints.
    static QString VersionLine();
    // The help screen, every line ended by CR LF.
    static QString HelpScreen();
    // Writes the help screen to standard output.
    static void PrintHelp();
    // Writes the version line to standard output.
    static void PrintVersion();
    // The end of a command-line run: writes Message as one line to standard
    // output, makes ExitCode the program's exit code and ends the event loop.
    // Once the program is ending, further reports do nothing.
    static void Report(const QString &message, int exitCode);

private:
    TCmdOptions() = default;

    // Builds the option table; its order is the matching order and the order
    // of the help screen.
    void DefineOptions();
    void AddBool(const QString &name, bool &target, const QString &description);
    void AddSeparator();
    void AddVariable(const QString &name, const QString &description);
    void AddFile(QString &target);
    void AddDirFile(const QString &name, QString &target, const QString &description);
    void AddLongOption(const QString &name, bool &target);

    bool m_SetChm = false;
    bool m_UnsetChm = false;
    bool m_Compile = false;
    bool m_SetHtml = false;
    bool m_UnsetHtml = false;
    QString m_InputFile;
    QString m_ChmOutput;
    QString m_HtmlOutput;
    bool m_PurgeHtml = false;
    bool m_SaveBack = false;
    QStringList m_VariableNames;
    QStringList m_VariableValues;
    bool m_ShowHelp = false;
    bool m_LongHelp = false;
    bool m_ShowVersion = false;
    // The option table; it exists only while the parameters are read.
    std::vector<std::unique_ptr<TItem>> m_Items;
};

// The parameters after the program name, decoded from the system's 8-bit
// code page.
QStringList CommandLineParameters(int argc, char **argv);

// Parses this run's parameters into CmdOptions(); main() calls it first.
void InitCmdOptions(const QStringList &parameters);
// The options of this run; all off and empty until InitCmdOptions().
const TCmdOptions &CmdOptions();
