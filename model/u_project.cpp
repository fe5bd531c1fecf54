/*
 * Loads and saves a help project, either as a bare XML project document or as a zip archive
 * holding that document plus one member per topic's content. Open takes the file lock and calls
 * Load, which stamps the file, reads it, and on any failure returns to an empty, nameless project
 * before rethrowing as EProjectError. LoadXMLDocument parses the document, reads the project's own
 * properties and rebuilds the tree from the TProjectNode element. Save commits the active editor
 * frame, then checks read-only state, the lock and the disk stamp, builds the archive members and
 * replaces the target file. m_packedMembers holds the members as last read or written, so
 * unchanged bytes can carry over their Deflated data and Crc.
 */
#include "model/u_project.h"

#include "model/u_archive.h"
#include "model/u_keyword.h"
#include "model/u_toctree.h"
#include "util/u_replacefile.h"
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// The name the document is saved under in an archive, and the one looked for when no member is
// named after the project file.
const char *const DocumentName = "default.xml";

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Every error of the program carries its message as UTF-8 in what().
QString Reason(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The top-level member of this name, found without regard to case, as on
// the system the archives come from; none when there is none.
const TArchiveMember *FindMember(const QList<TArchiveMember> &members, const QString &name)
{
    // Names containing a slash lie in a sub-folder and are skipped: "Help.XML" matches "help.xml",
    // but "sub/help.xml" does not.
    for (const TArchiveMember &member : members)
        if (!member.Name.contains(u'/') && member.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &member;
    return nullptr;
}

// pugixml output into memory.
class TBytesXmlWriter : public pugi::xml_writer
{
public:
    void write(const void *data, size_t size) override
    {
        // Each chunk pugixml hands over is appended, so the bytes build up in output order.
        m_bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
    QByteArray &Bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Empties the working directory, sub-folders included, so that no member of
// one project file can find its way into the next one saved.
void EmptyWorkingDirectory()
{
    const QString folder = WorkingDirectory();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link to a folder is removed as a link and not descended into, so the folder it points
        // to is not emptied.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace

EProjectLocked::EProjectLocked(const QString &fileName, const TLockOwner &owner)
    : EProjectError(QStringLiteral("\"%1\" is open in Folivant by %2.")
                        .arg(Native(fileName), owner.Description())),
      m_owner(owner)
{}

EProjectChangedOnDisk::EProjectChangedOnDisk(const QString &fileName)
    : EProjectError(QStringLiteral("\"%1\" has changed on disk since Folivant read it: another "
                                   "program saved it.")
                        .arg(Native(fileName)))
{}

// Starts from default settings and a tree holding only the project row, so m_projectNode is set
// from the start.
TProject::TProject(TTocTree &tree, TProjectView *view)
    : TTocQueries(tree), m_tree(tree), m_view(view)
{
    ResetSettings();
    ResetTree();
}

TProject::~TProject()
{
    // The frame lets go of its node before the tree that owns that node is cleared.
    DetachEditor();
    m_tree.Clear();
}

const TPropList &TProject::Properties() const
{
    // Built on the first call and shared by every TProject; these are the project's own
    // properties, apart from its tree.
    static const TPropList list = {
        ObjectProp<TProject>("DefaultFont", &TProject::DefaultFontObject),
        Prop<TProject>("DoExportChm", TPropKind::Boolean, &TProject::DoExportChm,
                       &TProject::SetDoExportChm, 1),
        Prop<TProject>("DoExportHtml", TPropKind::Boolean, &TProject::DoExportHtml,
                       &TProject::SetDoExportHtml, 1),
        Prop<TProject>("ExportedFileChm", TPropKind::NarrowText, &TProject::ExportedFileChm,
                       &TProject::SetExportedFileChm),
        Prop<TProject>("ExportedFileHtml", TPropKind::NarrowText, &TProject::ExportedFileHtml,
                       &TProject::SetExportedFileHtml),
        ObjectProp<TProject>("TocFont", &TProject::TocFontObject),
        // Written only when set, so files that never set it stay as they were.
        Prop<TProject>("TreatWarningsAsErrors", TPropKind::Boolean,
                       &TProject::TreatWarningsAsErrors, &TProject::SetTreatWarningsAsErrors, 0),
    };
    return list;
}

void TProject::ResetSettings()
{
    // The first text style of the editor's style sheet, "Normal text".
    m_defaultFont = TFVTFont();
    m_defaultFont.SetName(QStringLiteral("Arial"));
    m_defaultFont.SetSize(10);
    // The TOC font is the default font at a smaller size, giving Arial 10 for text and Arial 8 for
    // the tree.
    m_tocFont = m_defaultFont;
    m_tocFont.SetSize(8);
    m_doExportChm = true;
    m_doExportHtml = true;
    m_exportedFileChm.clear();
    m_exportedFileHtml.clear();
    m_treatWarningsAsErrors = false;
}

// Each call replaces m_projectNode, so any pointer to the former project node or its row becomes
// invalid; the returned row is the one a loader fills.
TTocRow *TProject::ResetTree()
{
    // The frame's node goes with the old tree.
    DetachEditor();
    m_tree.Clear();
    TTocRow *row = m_tree.AddChild(nullptr, NewNode<TProjectNode>());
    m_projectNode = static_cast<TProjectNode *>(row->Node());
    ApplyTreeFont();
    return row;
}

void TProject::SetModified(bool modified)
{
    // The handler runs only on a real change, once per transition between saved and modified.
    if (modified == m_modified)
        return;
    m_modified = modified;
    if (m_onModifiedChanged)
        m_onModifiedChanged();
}

void TProject::SetFileName(const QString &name)
{
    // A new name drops everything tied to the old file: read-only and lock-ignored flags, the
    // lock, the disk stamp and the packed members. It also marks the project modified so the next
    // Save writes the new file. The same name changes nothing.
    if (name != m_fileName) {
        m_fileName = name;
        m_readOnly = false;
        m_lockIgnored = false;
        m_lock.Release();
        m_diskStamp.reset();
        m_packedMembers.clear();
        SetModified(true);
    }
}

void TProject::Open(const QString &name, TOpenMode mode)
{
    SetFileName(name);
    // Set after SetFileName, which has just cleared both flags.
    m_readOnly = mode == TOpenMode::ReadOnly;
    m_lockIgnored = mode == TOpenMode::EditAnyway;
    if (!m_readOnly) {
        const std::optional<TLockOwner> holder = m_lock.Acquire(LinkedFile(name));
        // When another holder has the lock and EditAnyway was not asked for, the project is left
        // nameless and unmodified, and the current tree is not touched.
        if (holder && !m_lockIgnored) {
            SetFileName(QString());
            SetModified(false);
            throw EProjectLocked(name, *holder);
        }
    }
    Load();
}

void TProject::Load()
{
    // Without a file name the project stays as it is and counts as saved.
    if (m_fileName.isEmpty()) {
        SetModified(false);
        return;
    }
    try {
        // Taken first: a save that lands while the file is read shows as a
        // change later.
        m_diskStamp = FileStamp(LinkedFile(m_fileName));
        // A zip archive is read member by member; any other file is read as a bare XML document.
        if (IsZipFile(m_fileName))
            LoadArchive();
        else
            LoadXMLFile(m_fileName);
    } catch (const std::exception &e) {
        // Kept for the message, since the reset below clears the name.
        const QString fileName = m_fileName;
        // A failed open leaves nothing of that file behind: working directory, settings and tree
        // are those of a new project, and with no name a later Save writes nothing.
        EmptyWorkingDirectory();
        ResetSettings();
        ResetTree();
        SetFileName(QString());
        SetModified(false);
        throw EProjectError(
            QStringLiteral("Folivant cannot open \"%1\". %2").arg(Native(fileName), Reason(e)));
    }
    // Reached only after a successful read.
    ApplyTreeFont();
    if (m_view)
        m_view->ShowLoadedTree();
    SetModified(false);
}

void TProject::LoadArchive()
{
    // Reading problems are shown, but loading goes on with whatever members were read.
    TArchiveContents contents = ReadArchive(m_fileName);
    if (!contents.Problems.isEmpty() && m_view)
        m_view->ShowError(QStringLiteral("Folivant hasn't been able to open the specified file. "
                                         "This may be due to a corrupted or an invalid file."),
                          QStringLiteral("Open file failed"), contents.Problems);

    // A document named after the project file comes first.
    const QString ownName = QFileInfo(m_fileName).completeBaseName() + QStringLiteral(".xml");
    // For "my.guide.fvt", completeBaseName drops only the last suffix, so "my.guide.xml" is looked
    // for first, then "default.xml".
    const TArchiveMember *document = FindMember(contents.Members, ownName);
    if (!document)
        document = FindMember(contents.Members, QLatin1String(DocumentName));
    if (!document)
        throw EProjectError(QStringLiteral("The archive holds no project document (\"%1\" or "
                                           "\"%2\").")
                                .arg(ownName, QLatin1String(DocumentName)));
    // No content folder: topic content comes from the archive members below, not from files.
    LoadXMLDocument(document->Bytes, document->Name, QString());

    // A later member of the same name is the one that counts, as when the
    // members are unpacked into a folder one after another.
    QHash<QString, const TArchiveMember *> byName;
    // QHash::insert replaces the value, so among duplicate names the last member wins.
    for (const TArchiveMember &member : std::as_const(contents.Members))
        byName.insert(member.Name, &member);
    m_packedMembers.clear();
    // Only a document under the standard name is recorded, because ArchiveMembers always writes
    // the document under that name.
    if (document->Name == QLatin1String(DocumentName))
        m_packedMembers.insert(document->Name, *document);
    m_tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        auto *topic = dynamic_cast<TTopicNode *>(row.Node());
        if (!topic || !IsSafeMemberName(topic->ContentFile()))
            return false;
        // Looked up in the same normalized form ArchiveMembers writes; a topic without a member
        // keeps its Content as loaded.
        const TArchiveMember *member = byName.value(NormalizedMemberName(topic->ContentFile()));
        if (member) {
            topic->SetContent(member->Bytes);
            // Recording the member lets the next save carry over its Deflated data and Crc if the
            // topic is unchanged.
            m_packedMembers.insert(member->Name, *member);
        }
        return false;
    });
}

void TProject::LoadXMLFile(const QString &path)
{
    QFile file(path);
    // On a read failure the tree is replaced by a fresh project row before the error leaves.
    if (!file.open(QIODevice::ReadOnly)) {
        DetachEditor();
        ResetTree();
        throw EProjectError(QStringLiteral("Cannot read the project document \"%1\": %2")
                                .arg(Native(path), file.errorString()));
    }
    // Topic content files are read from the working directory.
    LoadXMLDocument(file.readAll(), QFileInfo(path).fileName(), WorkingDirectory());
}

void TProject::LoadXMLDocument(const QByteArray &bytes, const QString &name,
                               const QString &contentDir)
{
    // The old tree is gone from here on, so m_projectNode is cleared until ResetTree sets it
    // again.
    DetachEditor();
    m_tree.Clear();
    m_projectNode = nullptr;
    try {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        if (!parsed)
            throw EProjectError(QStringLiteral("The project document \"%1\" is not valid XML: %2 "
                                               "(at byte %3).")
                                    .arg(name, QString::fromUtf8(parsed.description()))
                                    .arg(parsed.offset));

        // The project's own properties are read before the tree is built.
        LoadObjectFromXML(*this, doc, doc.document_element(), true);
        const pugi::xml_node projectElement =
            FindChildElement(doc.document_element(), QStringLiteral("TProject"));
        if (!projectElement)
            throw EProjectError(
                QStringLiteral("The project document has no \"TProject\" element."));
        const pugi::xml_node nodeElement =
            FindChildElement(projectElement, QStringLiteral("TProjectNode"));
        if (!nodeElement)
            throw EProjectError(
                QStringLiteral("The project document has no \"TProjectNode\" element."));

        // A fresh project row; LoadFromXML fills its node and appends the child rows beneath it.
        TTocRow *row = ResetTree();
        m_projectNode->LoadFromXML(doc, nodeElement, *row, m_tree, contentDir);
        // A damaged keyword tree is found now rather than when the keyword
        // panel first shows it.
        m_projectNode->KeywordIndex()->CheckStream();
    } catch (...) {
        ResetTree();
        throw;
    }
}

void TProject::Save(TOnDiskChange onChange)
{
    // With nothing modified nothing is written, even when the file on disk differs.
    if (!m_modified)
        return;
    // Committed before the name check, so edits in the frame reach the node even when there is
    // nowhere to save.
    CommitEditor();
    if (m_fileName.isEmpty())
        return;
    if (m_readOnly)
        throw EProjectError(QStringLiteral("\"%1\" was opened read-only. Save it under another "
                                           "name to keep the changes.")
                                .arg(Native(m_fileName)));
    // Through a link the file it names is saved; the link stays.
    const QString target = LinkedFile(m_fileName);
    // The lock is taken again when not held, as after SaveAs, where SetFileName has released it.
    if (!m_lock.Held()) {
        const std::optional<TLockOwner> holder = m_lock.Acquire(target);
        if (holder && !m_lockIgnored)
            throw EProjectLocked(m_fileName, *holder);
    }
    // Refuse compares the stamp from the last load or save with the file's current one; with no
    // stamp there is nothing to compare.
    if (onChange == TOnDiskChange::Refuse && m_diskStamp && FileStamp(target) != *m_diskStamp)
        throw EProjectChangedOnDisk(m_fileName);

    QList<TArchiveMember> members;
    try {
        // Built before anything on disk is touched, so a topic with a bad document name stops the
        // save with the file unchanged.
        members = ArchiveMembers();
        // Only the lock's holder may tidy up: another program that saves the
        // project right now has its temporary archive there too.
        if (m_lock.Held())
            RemoveLeftoverArchives(target);
        ReplaceWith(target, [&](const QString &path) {
            WriteArchive(path, members, ProjectArchiveComment());
        });
    } catch (const std::exception &e) {
        throw EProjectError(
            QStringLiteral("Folivant cannot save \"%1\". %2").arg(Native(m_fileName), Reason(e)));
    }
    // Stamped after writing, so this save is not later taken for another program's.
    m_diskStamp = FileStamp(target);
    m_packedMembers.clear();
    // The members are not used again, so they are moved into m_packedMembers.
    for (TArchiveMember &member : members)
        m_packedMembers.insert(member.Name, std::move(member));
    SetModified(false);
}

void TProject::SaveAs(const QString &name, TOnDiskChange onChange)
{
    SetFileName(name);
    Save(onChange);
}

QByteArray TProject::ProjectDocument(const QString &contentDir) const
{
    pugi::xml_document doc;
    // pugixml is told not to add its own declaration, so this one is the only one.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("RootElement");
    root.append_attribute("Info") = "Folivant File";

    TFVTXMLWriter writer(doc, TPropFormat::Attr);
    // Written with its fonts even when it has no attribute of its own.
    const pugi::xml_node projectElement = writer.WriteObject(*this, root, true, false);
    SaveTree(m_tree, doc, projectElement, TPropFormat::Attr, contentDir);

    TBytesXmlWriter out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // Moving hands over the buffer instead of copying it.
    return std::move(out.Bytes());
}

void TProject::SaveXMLFile(const QString &path) const
{
    const QByteArray bytes = ProjectDocument(WorkingDirectory());
    QFile file(path);
    // A short write or a failed flush counts as failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EProjectError(QStringLiteral("Cannot write the project document \"%1\": %2")
                                .arg(Native(path), file.errorString()));
}

QList<TArchiveMember> TProject::ArchiveMembers() const
{
    // By name, in the order of the names; a later topic naming the same
    // member replaces an earlier one's document, as its file would.
    QMap<QString, QByteArray> bytes;
    // An empty content folder writes no topic files; topic content goes into archive members
    // instead.
    bytes.insert(QLatin1String(DocumentName), ProjectDocument(QString()));
    m_tree.IterateSubtree(nullptr, [&](TTocRow &row) {
        if (const auto *topic = dynamic_cast<const TTopicNode *>(row.Node())) {
            if (!IsSafeMemberName(topic->ContentFile()))
                throw EProjectError(
                    QStringLiteral("The topic document name \"%1\" is not a file name.")
                        .arg(topic->ContentFile()));
            bytes.insert(NormalizedMemberName(topic->ContentFile()), topic->Content());
        }
        return false;
    });
    QList<TArchiveMember> members;
    members.reserve(bytes.size());
    // QMap iterates in key order, so the members are written sorted by name, e.g. "a.xml" before
    // "default.xml".
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
        TArchiveMember member{it.key(), it.value(), {}, 0};
        // The same bytes as when last packed: usually the very same array,
        // shared with the topic, and never unchanged only by their looks.
        const auto packed = m_packedMembers.constFind(it.key());
        // Deflated and Crc are taken over only when the bytes are equal; otherwise they stay as
        // initialised above.
        if (packed != m_packedMembers.constEnd() && packed->Bytes == member.Bytes) {
            member.Deflated = packed->Deflated;
            member.Crc = packed->Crc;
        }
        members << std::move(member);
    }
    return members;
}

void TProject::CommitEditor()
{
    if (m_activeFrame)
        m_activeFrame->CommitChanges();
}

void TProject::DetachEditor()
{
    if (m_activeFrame)
        m_activeFrame->ReleaseNode();
    m_activeFrame = nullptr;
}

void TProject::ShowNodeEditor(TTocRow *row, const TFrameProvider &frameProvider)
{
    if (!row || !row->Node() || !m_view || !frameProvider)
        return;
    // The frame is chosen by the node's kind, so a topic and a link get different frames.
    m_activeFrame = frameProvider(row->Node()->EditorFrame());
    if (m_activeFrame) {
        // Before the load: loading may already report an edit, and the
        // frame may still hold the handler of a project that is gone.
        m_activeFrame->SetOnModified([this] { MarkModified(); });
        m_activeFrame->LoadNode(row->Node(), &m_tree);
    }
}

bool TProject::Export(const TExporterRun &exporter, QString outputFile)
{
    if (!exporter)
        return false;
    CommitEditor();
    // An empty output name reuses the last one; with no earlier export nothing runs and false is
    // returned.
    if (outputFile.isEmpty()) {
        if (m_lastExportFile.isEmpty())
            return false;
        outputFile = m_lastExportFile;
    }
    // Remembered before the run, so even a failed export's file is the default for the next call.
    m_lastExportFile = outputFile;
    return exporter(*this, outputFile);
}

void TProject::ApplyTreeFont()
{
    if (m_view)
        m_view->ApplyTreeFont(m_tocFont);
}
