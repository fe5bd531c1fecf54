// The per-user configuration: recent projects, the HTML Help compiler, the
// main window's placement, the binary contents option and the code page of
// generated files.
//
// The store is QSettings for organisation "Orvane Software", application
// "Folivant": on Windows the registry key
// HKEY_CURRENT_USER\Software\Orvane Software\Folivant, elsewhere an INI file in
// the user's configuration folder. Every value is written as text: numbers in
// decimal, Booleans as "0" or "1".
#pragma once

#include <QString>

#include <memory>

class QSettings;
class TMRUList;

// Where the main window sits: the rectangle it returns to when it is neither
// minimised nor maximised, and its state.
struct TWindowPlacement
{
    enum TState { Normal = 0, Minimized = 1, Maximized = 2 };

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TState State = Normal;
};

// Reads the store when created and writes it back when destroyed; in between
// the program works on the values in memory. The main window owns the one
// instance: after creating it, it restores its placement with
// LoadWindowPlacement (or centres itself at its designed size when that finds
// none); before destroying it, it records its placement with
// SaveWindowPlacement.
class TFvtConfig
{
public:
    // The user's own store; a legacy "config.ini" is looked for beside the
    // program.
    explicit TFvtConfig(TMRUList &mruList);
    // The given store, and "config.ini" looked for in legacyFolder.
    TFvtConfig(TMRUList &mruList, std::unique_ptr<QSettings> settings, const QString &legacyFolder);
    TFvtConfig(const TFvtConfig &) = delete;
    TFvtConfig &operator=(const TFvtConfig &) = delete;
    // Writes the configuration back (SaveToRegistry).
    ~TFvtConfig();

    // Whether compiled help asks for a binary table of contents. Only ever
    // set in the store by hand.
    bool BinaryTOC() const { return m_BinaryTOC; }
    // The recently used projects; the list belongs to the main window.
    TMRUList &MRUList() const { return m_MRUList; }
    // Full path of the HTML Help compiler; empty when none was found.
    const QString &HtmlHelpWS() const { return m_HtmlHelpWS; }
    void SetHtmlHelpWS(const QString &path) { m_HtmlHelpWS = path; }
    // The code page generated files are written in ("AnsiCodePage"; by
    // default the system's ANSI code page on Windows, windows-1252 elsewhere).
    // Only ever set in the store by hand, so it is never written.
    int AnsiCodePage() const { return m_AnsiCodePage; }

    // Reads every value: migrates "config.ini" once, then loads the recent
    // projects (dropping files that are gone), the compiler (looking it up
    // when the stored one is gone) and "BinaryTOC".
    void LoadFromRegistry();
    // Writes the recent projects, the compiler path and "BinaryTOC".
    void SaveToRegistry();

    // Looks for the HTML Help compiler where it is installed: on Windows from
    // HTML Help Workshop's "InstallDir", elsewhere "chmcmd" on the PATH.
    // Leaves HtmlHelpWS() alone when there is nothing to go by.
    void FindHtmlHelpWorkshop();
    // Drops the recent projects whose files no longer exist.
    void PruneRecentProjects();

    // Overwrites placement with the recorded values; one that is missing or
    // not a number keeps what placement holds. Returns false, changing
    // nothing, when no placement was ever recorded.
    bool LoadWindowPlacement(TWindowPlacement &placement) const;
    void SaveWindowPlacement(const TWindowPlacement &placement);

    // The store itself, for the toolbar layout under "Toolbars".
    QSettings &Settings() const { return *m_Settings; }

private:
    TMRUList &m_MRUList;
    std::unique_ptr<QSettings> m_Settings;
    QString m_LegacyFolder;
    bool m_BinaryTOC = false;
    QString m_HtmlHelpWS;
    int m_AnsiCodePage = 0;
};
