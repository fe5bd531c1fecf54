/*
 * Runs one compile in fixed steps. RunCompile first stops on a missing project or a table of
 * contents with no nodes, then CheckBeforeExport logs the empty-topic and project-check warnings,
 * then RunExport runs the compiled-help export and the HTML export, each under its own heading.
 * The project stores output paths as typed, and only the exporter receives the expanded form from
 * ExpandOutputPath. A failed compiled-help export does not stop the run: the HTML export is still
 * tried and failures only collect in result.failed. Every path that returns logs its verdict
 * through ReportVerdict.
 */
#include "export/u_compilerun.h"

#include "export/u_exportlog.h"
#include "model/u_nodes.h"
#include "model/u_toctree.h"
#include "util/u_utils.h"
#include "util/u_workdir.h"

#include <QDir>
#include <QFileInfo>

// The dot is added first, so "chm" and ".chm" give the same name. For a saved project
// "/docs/Guide.v2.proj" and "chm" the result is "/docs/Guide.v2.chm", since completeBaseName drops
// only the last suffix.
QString DefaultOutputFile(const TProject *project, QString extension)
{
    if (!extension.startsWith(u'.'))
        extension.prepend(u'.');
    if (project && !project->FileName().isEmpty()) {
        const QFileInfo file(project->FileName());
        return file.dir().filePath(file.completeBaseName() + extension);
    }
    // Without a project node the title is empty and the file name is just the extension; the
    // folder and the title are joined with no separator added here.
    const QString title =
        project && project->ProjectNode() ? project->ProjectNode()->Caption() : QString();
    return ShellFolder(sfDocuments) + title + extension;
}

// The defaults are set before the null check, so even without a project both paths name a usable
// file; stored paths then replace them only when not empty.
TCompileSettings ProjectCompileSettings(const TProject *project)
{
    TCompileSettings settings;
    settings.chmPath = DefaultOutputFile(project, QStringLiteral("chm"));
    settings.htmlPath = DefaultOutputFile(project, QStringLiteral("htm"));
    if (!project)
        return settings;
    settings.warningsAsErrors = project->TreatWarningsAsErrors();
    settings.chm = project->DoExportChm();
    settings.html = project->DoExportHtml();
    if (!project->ExportedFileChm().isEmpty())
        settings.chmPath = project->ExportedFileChm();
    if (!project->ExportedFileHtml().isEmpty())
        settings.htmlPath = project->ExportedFileHtml();
    return settings;
}

QString ExpandOutputPath(const TProject *project, const QString &path)
{
    // Empty input is returned as is instead of turning into the base folder. Otherwise a relative
    // path is resolved and cleaned: "out/../Help.chm" from "/docs" gives "/docs/Help.chm".
    if (path.isEmpty())
        return path;
    const QString folder = project && !project->FileName().isEmpty()
                               ? QFileInfo(project->FileName()).absolutePath()
                               : ProgramFolder();
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

namespace {

// One export of the run; false when it failed.
bool RunExport(TProject &project, const TExporterRun &exporter, const QString &typedPath,
               const QString &heading, TOutputLog &log, const std::function<void()> &refreshLog,
               const std::function<void()> &beforeExport = {})
{
    // The heading is logged and shown before the path check, so a run with no output file still
    // names the export that failed.
    log.AddLine(heading, tsTitleText, psDefault);
    refreshLog();
    if (typedPath.trimmed().isEmpty()) {
        // Without this the run would fail without saying why.
        log.AddError(QStringLiteral(" No output file is given."));
        return false;
    }
    // Runs only once a path is known to be given, so the HTML purge never empties a folder for an
    // export that cannot happen.
    if (beforeExport)
        beforeExport();
    const bool exported = project.Export(exporter, ExpandOutputPath(&project, typedPath));
    refreshLog();
    return exported;
}

// The checks before the exports: empty topics without children, then the
// project check, each problem a warning. False when warnings count as errors
// and there were any.
bool CheckBeforeExport(TProject &project, const TCompileSettings &settings, TOutputLog &log,
                       std::vector<TProjectProblem> &problems)
{
    // The checks see what the author sees, as the exports will.
    project.CommitEditor();
    // Both checks always run, so every warning is logged even when the empty-topic one alone would
    // already stop the run.
    const bool emptyTopics = project.HasChildlessEmptyTopic();
    if (emptyTopics)
        log.AddWarning(QStringLiteral(" At least one topic is defined as an empty topic but "
                                      "doesn't have any children. Those topics won't be "
                                      "displayed by the HTML Help Viewer."));
    problems = CheckProject(project);
    for (const TProjectProblem &problem : problems)
        log.AddProblem(problem);
    // Stored before the decision, so a run stopped by its warnings still keeps the choice in the
    // project.
    project.SetTreatWarningsAsErrors(settings.warningsAsErrors);
    if (settings.warningsAsErrors && (emptyTopics || !problems.empty())) {
        log.AddError(QStringLiteral(" Warnings are treated as errors: the project is not "
                                    "compiled."));
        return false;
    }
    // When the empty-topic warning was logged, the "Project checked" line is left out, yet the run
    // continues.
    if (!emptyTopics)
        log.AddLine(QStringLiteral("Project checked. Compilation will now start."), tsNormalText,
                    psSpaceAfter);
    return true;
}

// The verdict, and on success the links that open what was made.
void ReportVerdict(const TProject *project, const TCompileSettings &settings, bool failed,
                   TOutputLog &log)
{
    if (failed) {
        log.AddLine(QStringLiteral("Error occured during compilation"), tsTitleText, psError);
        return;
    }
    log.AddLine(QStringLiteral("Compilation was successful"), tsTitleText, psOK);
    if (!settings.chm && !settings.html)
        return;
    log.AddLine(QStringLiteral("Launch the generated file(s): "), tsNormalText, psParagraph);
    // These paths are the ones RunCompile just stored in the project, as typed, not expanded.
    if (settings.chm)
        log.AddLink(project->ExportedFileChm(), ltOpenChm, psParagraph);
    if (settings.html)
        log.AddLink(project->ExportedFileHtml(), ltOpenHtml, psParagraph);
}

} // namespace

TCompileResult RunCompile(TProject *project, const TCompileSettings &settings,
                          const TCompileExporters &exporters, TOutputLog &log,
                          const std::function<void()> &refreshLog)
{
    log.AddLine(QStringLiteral("Checking the project"), tsTitleText, psDefault);
    refreshLog();
    TCompileResult result;
    // Without a project there is nothing to check or store: the verdict is logged at once and
    // MarkModified is skipped.
    if (!project) {
        log.AddError(QStringLiteral(" Internal Error: Project hasn't been initialised."));
        result.failed = true;
        ReportVerdict(project, settings, result.failed, log);
        refreshLog();
        return result;
    }

    // A reference into the result, so each branch below sets what is returned.
    bool &failed = result.failed;
    const TTocRow *projectRow = project->Tree().FirstRow();
    // Only a project row without children stops the run here; a tree with no first row goes on to
    // the checks.
    if (projectRow && projectRow->ChildCount() == 0) {
        log.AddError(QStringLiteral(" The project doesn't have any node. You must have at least "
                                    "one node before exporting it. "));
        log.AddLink(QStringLiteral("Add a new node..."), ltAddNode, TOutputLog::SameParagraph);
        failed = true;
    } else if (!CheckBeforeExport(*project, settings, log, result.problems)) {
        // Nothing is made, but the author's choices are kept.
        project->SetDoExportChm(settings.chm);
        // A path is stored only for an output that is switched on, so a switched-off output keeps
        // its earlier path.
        if (settings.chm)
            project->SetExportedFileChm(settings.chmPath);
        project->SetDoExportHtml(settings.html);
        if (settings.html)
            project->SetExportedFileHtml(settings.htmlPath);
        failed = true;
    } else {
        refreshLog();
        project->SetDoExportChm(settings.chm);
        if (settings.chm) {
            // A failed compiled-help export only sets failed; its path is still stored and the
            // HTML export still runs.
            if (!RunExport(*project, exporters.chm, settings.chmPath,
                           QStringLiteral("Generating CHM Help File"), log, refreshLog))
                failed = true;
            project->SetExportedFileChm(settings.chmPath);
        }

        project->SetDoExportHtml(settings.html);
        if (settings.html) {
            // Handed to RunExport as beforeExport, so it runs after the heading and the path
            // check, just before the HTML export.
            const auto purge = [&] {
                if (!settings.purgeHtml)
                    return;
                log.AddLine(QStringLiteral("Purging \"Files\" sub-directory..."), tsNormalText,
                            psParagraph);
                refreshLog();
                // The "files" folder emptied is the one beside the expanded HTML output file.
                const QString site = QFileInfo(ExpandOutputPath(project, settings.htmlPath)).path();
                ClearDirectory(QDir(site).filePath(QStringLiteral("files")));
            };
            if (!RunExport(*project, exporters.html, settings.htmlPath,
                           QStringLiteral("Generating HTML Files"), log, refreshLog, purge))
                failed = true;
            project->SetExportedFileHtml(settings.htmlPath);
        }
    }

    // The export settings just used are saved with the project.
    project->MarkModified();
    ReportVerdict(project, settings, failed, log);
    refreshLog();
    return result;
}
