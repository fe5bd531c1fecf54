// The HTML Help compiler that turns the help project into a ".chm" file.
//
// Two compilers are known, and they differ: Microsoft's "hhc.exe" (HTML Help
// Workshop, Windows) and "chmcmd" (Free Pascal, everywhere else). Everything
// the compiled-help exporter must do differently for one of them is decided
// here, so the exporter itself writes one help project for both.
//
// What chmcmd 3.2.2 does, measured:
// - It resolves "#include ContextNb.h" and a relative "Compiled file=" against
//   its current folder, not the project's: from any other folder the include
//   is skipped silently and the help file has no context numbers. So it starts
//   in the project folder, where hhc.exe starts in its own.
// - An absolute path in [FILES] crashes it; it wants names relative to the
//   project folder.
// - Its exit code alone cannot be trusted: it ends with 0 after "Error: Can't
//   find TOC file ..." and similar errors. It succeeded only when it ended with
//   0, wrote a non-empty file and reported no "Error:", "Can't find" or "seems
//   corrupt". (hhc.exe succeeds with exit code 1.)
// - On failure it truncates an existing output file to 0 bytes. It therefore
//   writes into the project folder, and its file replaces the author's only
//   when it succeeded.
// - With two or more listing chunks in the file's directory (from about 100
//   files on) the directory header names chunk 1 as the first listing chunk
//   instead of 0; chmlib then lists only the files from chunk 1 on (lookups
//   by name still work). The finished file is repaired.
// - It reads the keyword index (.hhk) as UTF-8 whatever charset the file
//   declares: a windows-1252 "Grüße" ends up as "Gr??e" in the binary index,
//   and character references ("&#252;", "&amp;") are stored as they are, not
//   decoded. A UTF-8 index keeps every keyword, so it gets one.
// - Its context-number table stores each page with the project folder's
//   absolute path in front ("/tmp/{...}/{ID}.htm" for "{ID}.htm"), whatever
//   folder it is started in and however the project file is named; the
//   alias and map sections cannot change that.
#pragma once

#include <QString>

class THelpCompiler
{
public:
    enum class TKind {
        HtmlHelpWorkshop, // hhc.exe
        Chmcmd,
    };

    // What a compile run gave.
    struct TResult
    {
        bool Success = false;
        // The compiler's standard output, without blank lines.
        QString Report;
        // Why a failed run failed when the report may not say it; empty
        // otherwise.
        QString Problem;
    };

    // The compiler at Program (a full path); which one it is goes by the
    // program's file name: "chmcmd" is chmcmd, anything else is taken for
    // hhc.exe.
    explicit THelpCompiler(const QString &program);

    TKind Kind() const { return m_kind; }
    const QString &Program() const { return m_program; }

    // The "Compiled file=" value of a project that makes OutputFile.
    QString CompiledFile(const QString &outputFile) const;
    // How the file Name of ProjectFolder is listed in [FILES].
    QString FilesEntry(const QString &projectFolder, const QString &name) const;
    // The code page of the keyword index and the charset it declares (none
    // when empty), given those of the table of contents.
    int KeywordIndexCodePage(int contentsCodePage) const;
    QString KeywordIndexCharsetName(const QString &contentsCharsetName) const;

    // Compiles the project file ProjectFile of ProjectFolder, whose
    // "Compiled file=" is CompiledFile(OutputFile). On success
    // the help file is at OutputFile; on failure an existing OutputFile is
    // left as it was (with chmcmd; hhc.exe keeps its own rules).
    TResult Compile(const QString &projectFolder, const QString &projectFile,
                    const QString &outputFile) const;

private:
    QString m_program;
    TKind m_kind;
};

// Repairs chmcmd's directory-header fault in the ".chm" file at Path: when the
// header's first-listing-chunk field is not 0 while chunk 0 is the first
// listing chunk (a "PMGL" chunk with no previous chunk), the field is set to 0.
// Anything else, a file that is not a compiled help file included, is left
// alone. True when the file was changed.
bool RepairChmDirectoryHeader(const QString &path);
