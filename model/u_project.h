// The open project: the table of contents it fills, the project file it is
// read from and saved to, and the settings that do not live in the project
// node (fonts, export switches and output paths).
//
// A project file is a zip archive of the working directory: "default.xml"
// (the whole project as XML) and one member per topic holding its document.
// A plain XML project document (topics carrying their documents inline as
// ContentText) opens as well.
//
// The project knows no widgets: the window that shows it and the editing
// frames are reached through TProjectView and TNodeEditor.
#pragma once

#include "util/u_error.h"

#include "model/u_FVTXMLPersistent.h"
#include "model/u_archive.h"
#include "model/u_font.h"
#include "model/u_nodes.h"
#include "model/u_projectlock.h"
#include "model/u_tocqueries.h"
#include "util/u_filestamp.h"

#include <QHash>
#include <QStringList>

#include <functional>

class TProject;
class TTocRow;
class TTocTree;

// A failed open or save; the message names the file and the reason and is
// shown to the user as it is.
class EProjectError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};

// The project is open for editing in another program (its lock says so).
class EProjectLocked : public EProjectError
{
public:
    EProjectLocked(const QString &fileName, const TLockOwner &owner);
    const TLockOwner &Owner() const { return m_owner; }

private:
    TLockOwner m_owner;
};

// The project file changed on disk since it was read or last saved: another
// program saved it, and saving now would throw that away.
class EProjectChangedOnDisk : public EProjectError
{
public:
    explicit EProjectChangedOnDisk(const QString &fileName);
};

// How a project file is opened.
enum class TOpenMode {
    // For editing: the project's lock is taken. Fails with EProjectLocked
    // when another program holds it.
    Edit,
    // For editing although another program holds the lock (the author was
    // told): saving still stops when that one saved the file meanwhile.
    EditAnyway,
    // To read and export only: no lock; saving back is refused, saving under
    // another name is not.
    ReadOnly,
};

// What a save does when the file changed on disk since it was read.
enum class TOnDiskChange {
    Refuse,    // fail with EProjectChangedOnDisk
    Overwrite, // the author chose to replace the other program's save
};

// An editing frame as the project sees it.
class TNodeEditor
{
public:
    virtual ~TNodeEditor() = default;
    // Shows Node (a row of Tree) for editing.
    virtual void LoadNode(TBaseNode *node, TTocTree *tree) = 0;
    // Node will be loaded next, once the node shown now is committed: a
    // frame may start reading it meanwhile.
    virtual void PrepareNode(TBaseNode * /*node*/) {}
    // Writes the pending edits into the node.
    virtual void CommitChanges() = 0;
    // Shows the node afresh after it changed elsewhere (its caption renamed
    // in the tree); the frames that show nothing of such changes ignore it.
    virtual void ReloadNode() {}
    // The node is about to be freed (its row deleted, the tree emptied, the
    // project closed): the frame must not touch it any more.
    virtual void ReleaseNode() {}
    // Called on every edit.
    virtual void SetOnModified(std::function<void()> handler) = 0;
};

// The window side of a project: the tree view and the editing panel.
class TProjectView
{
public:
    virtual ~TProjectView() = default;
    // Shows the table of contents in Font.
    virtual void ApplyTreeFont(const TFVTFont &font) = 0;
    // After a load: focus and select the first row, scroll it into view and
    // expand its whole subtree.
    virtual void ShowLoadedTree() = 0;
    // A modal message box with an error icon; Details, when there are any,
    // say what exactly went wrong.
    virtual void ShowError(const QString &text, const QString &caption,
                           const QStringList &details) = 0;
};

// Places the frame for a node kind in the editing panel and returns it, or
// none (the main window's ShowFrame).
using TFrameProvider = std::function<TNodeEditor *(TEditorFrame frame)>;

// Creates the exporter for Project and OutputFile, runs it and returns its
// verdict; how it reports progress is the caller's business.
using TExporterRun = std::function<bool(TProject &project, const QString &outputFile)>;

class TProject : public TPersistent, public TTocQueries
{
public:
    // View may be none (no window: tests and tools); the project then shows
    // no frames and no messages.
    TProject(TTocTree &tree, TProjectView *view);
    ~TProject() override;
    TProject(const TProject &) = delete;
    TProject &operator=(const TProject &) = delete;

    QString ClassName() const override { return QStringLiteral("TProject"); }
    const TPropList &Properties() const override;

    // --- Stored settings ---------------------------------------------------
    TFVTFont &DefaultFont() { return m_defaultFont; }
    const TFVTFont &DefaultFont() const { return m_defaultFont; }
    bool DoExportChm() const { return m_doExportChm; }
    void SetDoExportChm(bool value) { m_doExportChm = value; }
    bool DoExportHtml() const { return m_doExportHtml; }
    void SetDoExportHtml(bool value) { m_doExportHtml = value; }
    QString ExportedFileChm() const { return m_exportedFileChm; }
    void SetExportedFileChm(const QString &value) { m_exportedFileChm = value; }
    QString ExportedFileHtml() const { return m_exportedFileHtml; }
    void SetExportedFileHtml(const QString &value) { m_exportedFileHtml = value; }
    TFVTFont &TocFont() { return m_tocFont; }
    const TFVTFont &TocFont() const { return m_tocFont; }
    // A compile whose project check finds problems fails.
    bool TreatWarningsAsErrors() const { return m_treatWarningsAsErrors; }
    void SetTreatWarningsAsErrors(bool value) { m_treatWarningsAsErrors = value; }

    // --- State -------------------------------------------------------------
    QString FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // Opened read-only: Save refuses, SaveAs to another name works.
    bool ReadOnly() const { return m_readOnly; }
    TProjectNode *ProjectNode() const { return m_projectNode; }
    TNodeEditor *ActiveFrame() const { return m_activeFrame; }
    QString LastExportFile() const { return m_lastExportFile; }

    // --- Tree and file -----------------------------------------------------
    // Empties the tree and gives it one new project node row, which it returns.
    TTocRow *ResetTree();
    // A new name marks the project modified, and lets go of the old file's
    // lock and read-only state.
    void SetFileName(const QString &name);
    // Opens the file as Mode says (see TOpenMode), then loads it. Failing,
    // it leaves a fresh project bound to no file, as Load does.
    void Open(const QString &name, TOpenMode mode = TOpenMode::Edit);
    // Reads the file named by FileName. Members of an archive that cannot be
    // extracted are reported through the view and left out. Any failure
    // raises EProjectError and leaves a fresh project (one project node row)
    // bound to no file, so a later save cannot overwrite the file that failed.
    void Load();
    // Replaces the tree by the project document at Path; the topics read
    // their documents from the working directory.
    void LoadXMLFile(const QString &path);
    // Replaces the tree by the project document Bytes (named Name in
    // messages); the topics read their documents from ContentDir when one is
    // given.
    void LoadXMLDocument(const QByteArray &bytes, const QString &name, const QString &contentDir);
    // Writes the project to FileName when it is modified and has a name (to
    // the file a symbolic link names, when it is one). Members whose bytes
    // are those the file held when it was read or last saved are written as
    // they were packed; only the others are packed anew. On failure raises
    // EProjectError; the file keeps its old content and the project stays
    // modified. Refused: a project opened read-only, a file another program
    // holds locked (EProjectLocked, unless opened with EditAnyway), and a file
    // changed on disk since it was read (EProjectChangedOnDisk, unless
    // OnChange says to overwrite it).
    void Save(TOnDiskChange onChange = TOnDiskChange::Refuse);
    void SaveAs(const QString &name, TOnDiskChange onChange = TOnDiskChange::Refuse);
    // Writes the project document to Path and every topic's document into
    // the working directory.
    void SaveXMLFile(const QString &path) const;
    // The project document; with ContentDir, every topic's document is
    // written there too.
    QByteArray ProjectDocument(const QString &contentDir) const;
    void MarkModified() { SetModified(true); }
    // Forgets the unsaved changes without saving them (the user chose not to).
    void ClearModified() { SetModified(false); }
    // Called whenever the modified mark turns on or off, so that the window
    // shows whether there is something to save without asking all the time.
    void SetOnModifiedChanged(std::function<void()> handler)
    {
        m_onModifiedChanged = std::move(handler);
    }

    // --- Editing and exporting ---------------------------------------------
    // Tells the active frame to write its pending edits into its node.
    void CommitEditor();
    // The active frame's node is about to be freed: commit first, then this
    // tells the frame (ReleaseNode) and unbinds it, so nothing writes into
    // the freed node.
    void DetachEditor();
    // Shows the frame of Row's node kind and binds it to the node.
    void ShowNodeEditor(TTocRow *row, const TFrameProvider &frameProvider);
    // Shows the table of contents in TocFont.
    void ApplyTreeFont();
    // Commits the editor and runs the exporter for OutputFile (empty: the
    // last export's file); false without an exporter or a file.
    bool Export(const TExporterRun &exporter, QString outputFile);

private:
    // Fonts and export switches as a new project has them.
    void ResetSettings();
    void SetModified(bool modified);
    void LoadArchive();
    // The members of the project file: the project document and each
    // topic's document, by name; those unchanged since the file was read or
    // last saved come with the data they were packed to.
    QList<TArchiveMember> ArchiveMembers() const;
    TFVTFont *DefaultFontObject() const { return &m_defaultFont; }
    TFVTFont *TocFontObject() const { return &m_tocFont; }

    TTocTree &m_tree;
    TProjectView *m_view;
    mutable TFVTFont m_defaultFont;
    bool m_doExportChm = true;
    bool m_doExportHtml = true;
    QString m_exportedFileChm;
    QString m_exportedFileHtml;
    mutable TFVTFont m_tocFont;
    bool m_treatWarningsAsErrors = false;

    QString m_fileName;
    bool m_modified = true;
    bool m_readOnly = false;
    // Opened with EditAnyway: another program's lock does not stop a save.
    bool m_lockIgnored = false;
    TProjectLock m_lock;
    // The file as it was when read or last saved; none for a file not read.
    std::optional<TFileStamp> m_diskStamp;
    // The members of the file as read or last saved, by name, with what
    // they were packed to. Their bytes are shared with the topics holding
    // them, so a member is known unchanged at no cost.
    QHash<QString, TArchiveMember> m_packedMembers;
    std::function<void()> m_onModifiedChanged;
    TProjectNode *m_projectNode = nullptr;
    TNodeEditor *m_activeFrame = nullptr;
    QString m_lastExportFile;
};
