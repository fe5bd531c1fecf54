// The command line: matching rules of every switch, variables, the project file
// argument, the help screen, the program's exit on a help or version request
// and without a display.
#include "program_run.h"
#include "shell/u_cmdline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>

namespace {

// Everything a parse recorded, one fact per switch that is on or value that is
// set: "Compile", "ChmOutput=a.chm", "Variable[Name]=Value".
QStringList Facts(const TCmdOptions &options)
{
    QStringList facts;
    const auto flag = [&](const char *name, bool on) {
        if (on)
            facts.append(QLatin1String(name));
    };
    const auto text = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            facts.append(QLatin1String(name) + QLatin1Char('=') + value);
    };
    // Facts come out in this fixed order, not in the order typed, and each expected list below
    // follows it. Variables come last.
    flag("SetChm", options.SetChm());
    flag("UnsetChm", options.UnsetChm());
    flag("Compile", options.Compile());
    flag("SetHtml", options.SetHtml());
    flag("UnsetHtml", options.UnsetHtml());
    text("InputFile", options.InputFile());
    text("ChmOutput", options.ChmOutput());
    text("HtmlOutput", options.HtmlOutput());
    flag("PurgeHtml", options.PurgeHtml());
    flag("SaveBack", options.SaveBack());
    flag("ShowHelp", options.ShowHelp());
    flag("LongHelp", options.LongHelp());
    flag("ShowVersion", options.ShowVersion());
    // Names and values are parallel lists. QList::value returns an empty string past the end, so
    // this check keeps a short value list from passing unnoticed.
    EXPECT_EQ(options.VariableNames().size(), options.VariableValues().size());
    for (qsizetype i = 0; i < options.VariableNames().size(); ++i)
        facts.append(QStringLiteral("Variable[%1]=%2")
                         .arg(options.VariableNames()[i], options.VariableValues().value(i)));
    return facts;
}

struct TParseCase
{
    const char *Label;
    QStringList Parameters;
    QStringList Facts;
};

// Test listings name a case by its label.
void PrintTo(const TParseCase &c, std::ostream *os)
{
    *os << c.Label;
}

// "<file>" stands for an existing file, "<dir>" for an existing folder.
class CmdOptionsParse : public ::testing::TestWithParam<TParseCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        // The file is created empty and its name contains a space, so the InputFile cases also
        // cover such a path.
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString FilePath() const { return m_Dir.filePath(QStringLiteral("Help Project.fvt")); }
    QStringList Resolve(QStringList texts) const
    {
        for (QString &text : texts)
            text.replace(QLatin1String("<file>"), FilePath())
                .replace(QLatin1String("<dir>"), m_Dir.path());
        return texts;
    }

private:
    QTemporaryDir m_Dir;
};

// Trace of VariableFirstSpellingLastValue: /vVersion=1 adds Version. /vVERSION=2 and /vversion=3
// match it ignoring ASCII case, keep the first spelling and replace the value, giving Version=3. Ä
// and ä are not folded, so they make two variables.
TEST_P(CmdOptionsParse, RecordsWhatEachParameterMeans)
{
    const TParseCase &c = GetParam();
    const TCmdOptions options(Resolve(c.Parameters));
    EXPECT_EQ(Facts(options), Resolve(c.Facts));
}

// On/off switches ignore letter case, but /oxc=, /oxh= and /v match only in lower case. A value is
// everything after the first =, so a=b=c, or text with " /c" inside one parameter, stays whole.
// The project file counts only as the first parameter and only if it exists and is not a folder.
// The last argument names each instance after its label, which must therefore be a valid test
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmdOptionsParse,
    ::testing::Values(
        TParseCase{"Nothing", {}, {}},
        // Every on/off switch, as typed and in other letter cases.
        TParseCase{"Compile", {"/c"}, {"Compile"}},
        TParseCase{"CompileCapital", {"/C"}, {"Compile"}},
        TParseCase{"SetChm", {"/sxc"}, {"SetChm"}},
        TParseCase{"SetChmMixedCase", {"/SxC"}, {"SetChm"}},
        TParseCase{"SetHtml", {"/sxh"}, {"SetHtml"}},
        TParseCase{"UnsetChm", {"/UXC"}, {"UnsetChm"}},
        TParseCase{"UnsetHtml", {"/uxh"}, {"UnsetHtml"}},
        TParseCase{"PurgeHtml", {"/PH"}, {"PurgeHtml"}},
        TParseCase{"SaveBack", {"/s"}, {"SaveBack"}}, TParseCase{"Help", {"/h"}, {"ShowHelp"}},
        TParseCase{"HelpQuestionMark", {"/?"}, {"ShowHelp"}},
        TParseCase{"SetAndUnsetBothRecorded",
                   {"/uxc", "/sxc", "/sxh", "/uxh"},
                   {"SetChm", "UnsetChm", "SetHtml", "UnsetHtml"}},
        // A trailing minus turns a switch off; the last word counts.
        TParseCase{"SwitchedOffLater", {"/c", "/s", "/C-", "/s-"}, {}},
        TParseCase{"SwitchedOnAgain", {"/c-", "/c"}, {"Compile"}},
        TParseCase{"HelpOffLater", {"/?", "/h-"}, {}},
        // Value switches compare letter case and take the rest as it is.
        TParseCase{"ChmOutput", {"/oxc=out/Help.chm"}, {"ChmOutput=out/Help.chm"}},
        TParseCase{
            "HtmlOutputWithEquals", {"/oxh=C:\\a=b\\index.htm"}, {"HtmlOutput=C:\\a=b\\index.htm"}},
        TParseCase{"OutputEmpty", {"/oxc="}, {}},
        TParseCase{"OutputEmptiedLater", {"/oxc=a.chm", "/oxc="}, {}},
        TParseCase{"OutputLastWins", {"/oxh=first", "/oxh=second"}, {"HtmlOutput=second"}},
        TParseCase{"OutputCapitalIgnored", {"/OXC=out.chm", "/Oxh=site"}, {}},
        TParseCase{"OutputWithoutEqualsIgnored", {"/oxc"}, {}},
        // Variables.
        TParseCase{"Variable", {"/vTitle=My Help"}, {"Variable[Title]=My Help"}},
        TParseCase{"VariableValueWithEquals", {"/vExpr=a=b=c"}, {"Variable[Expr]=a=b=c"}},
        TParseCase{"VariableEmptyValue", {"/vBlank="}, {"Variable[Blank]="}},
        TParseCase{"VariableEmptyName", {"/v=value"}, {"Variable[]=value"}},
        TParseCase{"VariableOddName",
                   {"/v Day - long =\"quoted\" /c"},
                   {"Variable[ Day - long ]=\"quoted\" /c"}},
        TParseCase{"VariableFirstSpellingLastValue",
                   {"/vVersion=1", "/vVERSION=2", "/vversion=3"},
                   {"Variable[Version]=3"}},
        TParseCase{"VariablesInOrderOfFirstAppearance",
                   {"/vB=1", "/vA=2", "/vb=3"},
                   {"Variable[B]=3", "Variable[A]=2"}},
        TParseCase{"VariableNonAsciiLettersKeepCase",
                   {"/vÄrger=1", "/värger=2"},
                   {"Variable[Ärger]=1", "Variable[ärger]=2"}},
        TParseCase{"VariableWithoutEqualsIgnored", {"/vTitle"}, {}},
        TParseCase{"VariableCapitalPrefixIgnored", {"/VTitle=x"}, {}},
        // The platform's long options, exactly as written.
        TParseCase{"LongOptions", {"--version", "--help"}, {"LongHelp", "ShowVersion"}},
        // Anything else is ignored silently.
        TParseCase{"Unknown",
                   {"-c", "/x", "c", "/cc", "/c--", "", "/sxc=1", "--HELP", "--help-", "-help",
                    "--version=1", "-V"},
                   {}},
        // The project file counts only as the first parameter.
        TParseCase{"InputFile", {"<file>", "/c"}, {"Compile", "InputFile=<file>"}},
        TParseCase{"InputFileNotFirst", {"/c", "<file>"}, {"Compile"}},
        TParseCase{"InputFileMissing", {"missing.fvt", "/c"}, {"Compile"}},
        TParseCase{"InputFolderIsNoFile", {"<dir>"}, {}},
        TParseCase{"SwitchInFirstPosition", {"/c", "/vX=1"}, {"Compile", "Variable[X]=1"}},
        TParseCase{"Everything",
                   {"<file>", "/c", "/sxc", "/uxh", "/oxc=a.chm", "/oxh=site/index.htm", "/ph",
                    "/vName=Value", "/s", "/h"},
                   {"SetChm", "Compile", "UnsetHtml", "InputFile=<file>", "ChmOutput=a.chm",
                    "HtmlOutput=site/index.htm", "PurgeHtml", "SaveBack", "ShowHelp",
                    "Variable[Name]=Value"}}),
    [](const ::testing::TestParamInfo<TParseCase> &info) { return info.param.Label; });

TEST(CmdOptions, SetSwitchWinsOverUnset)
{
    // ChmFlag and HtmlFlag are true when the set switch is on and false when only unset is on.
    // They stay empty when neither appears. Set wins in either order. In the last case /sxc- turns
    // set off again, so the remaining /uxc gives false.
    struct
    {
        QStringList Parameters;
        std::optional<bool> Chm, Html;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"/sxc", "/uxh"}, true, false},
        {{"/uxc", "/sxc"}, true, std::nullopt},
        {{"/sxh", "/uxh"}, std::nullopt, true},
        {{"/sxc", "/sxc-", "/uxc"}, false, std::nullopt},
    };
    for (const auto &c : cases) {
        const TCmdOptions options(c.Parameters);
        EXPECT_EQ(options.ChmFlag(), c.Chm) << c.Parameters.join(' ').toStdString();
        EXPECT_EQ(options.HtmlFlag(), c.Html) << c.Parameters.join(' ').toStdString();
    }
}

// The expected help screen byte for byte, with CRLF line ends and a closing blank line; any change
// of wording or spacing must be made here too.
const char HelpScreenText[] =
    "Folivant 1.9\r\n"
    "Copyright (C) Orvane Software. All rights reserved.\r\n"
    "\r\n"
    "Folivant [FileName] [Parameters]\r\n"
    "\r\n"
    "Parameters list:\r\n"
    "/c               Compile the Folivant \"FileName\" using project's settings\r\n"
    "\r\n"
    "/sxc             Set the CHM compilation flag for the project\r\n"
    "/sxh             Set the HTML compilation flag for the project\r\n"
    "/uxc             Unset the CHM compilation flag for the project\r\n"
    "/uxh             Unset the HTML compilation flag for the project\r\n"
    "\r\n"
    "/oxc=[Value]     Set the CHM export output file\r\n"
    "/oxh=[Value]     Set the HTML export output file\r\n"
    "/ph              Purge HTML \"Files\" directory before exporting\r\n"
    "\r\n"
    "/v[Name]=        Set the [Value] of variable [Name] or create a new variable\r\n"
    "\r\n"
    "/s               Save back command line settings to the project\r\n"
    "\r\n"
    "/h               Show this help screen.\r\n"
    "\r\n";

TEST(CmdOptions, HelpScreen)
{
    EXPECT_EQ(TCmdOptions::HelpScreen().toStdString(), HelpScreenText);
}

// The real program: a help or version request prints its text and nothing
// else and never gets as far as the windows; "/h" ends with 1, the platform's
// "--help" and "--version" with 0.
TEST(CmdOptions, ProgramHelpAndVersionRequests)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty project file exists so that arguments naming it form a real input file, and the
    // help or version request must still win over /c and /s.
    const QString project = dir.filePath(QStringLiteral("Help.fvt"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // /h, /? and /H end with 1, while --help and --version end with 0. The version prints a single
    // line ending in LF, unlike the CRLF help screen.
    struct
    {
        QStringList Arguments;
        std::string Output;
        int ExitCode;
    } cases[] = {
        {{"/h"}, HelpScreenText, 1},
        {{"/?"}, HelpScreenText, 1},
        {{project, "/c", "/s", "/vA=1", "/H"}, HelpScreenText, 1},
        {{"--help"}, HelpScreenText, 0},
        {{project, "/c", "--help"}, HelpScreenText, 0},
        {{"--version"}, "Folivant 1.9\n", 0},
        {{project, "/c", "/s", "--version"}, "Folivant 1.9\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess program;
        StartHeadless(program, dir.path(), c.Arguments);
        // waitForFinished returns false after 30 seconds, so a program that waits for a window
        // fails here instead of hanging the test.
        ASSERT_TRUE(program.waitForFinished(30000));
        // exitCode only means something after a normal exit, so a crash is ruled out first.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), c.Output);
        EXPECT_EQ(program.exitCode(), c.ExitCode);
        EXPECT_EQ(program.readAllStandardError().toStdString(), "");
        // Nothing reached the configuration.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config"))));
    }
}

// Without a display, a run that would only show the window cannot be seen or
// ended by anyone: it says so and ends with 1 instead of waiting forever.
TEST(CmdOptions, ProgramWithoutDisplayEndsInsteadOfWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // None of these requests help, version or a compile. They are an empty list, /h switched off,
    // the unknown -h, and an unknown switch with a missing file that is no input file.
    for (const QStringList &arguments :
         {QStringList{}, QStringList{"/h-"}, QStringList{"-h"}, QStringList{"/x", "missing.fvt"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TProgramRun run = RunHeadless(dir.path(), arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "");
        // The message goes to standard error, and standard output stays empty.
        EXPECT_EQ(run.errors, "Folivant: there is no display to show the window on (compile from "
                              "the command line with /c)\n");
    }
}

} // namespace
