// Project files written and read back in the test's own process, around runs
// of the real program. They use the test's working directory, or one of
// their own while they run when the test has none.
#pragma once

#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_workdir.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

// Saves at Path a project with the variable "Product" (value "Old"), output
// files "help/Help.chm" and "site/index.htm", and Topics topics named
// "Topic 1", "Topic 2", ...; Setup adjusts it first.
inline void SaveTestProject(const QString &path, int topics = 1,
                            const std::function<void(TProject &)> &setup = {})
{
    std::optional<TWorkingDirectoryScope> scope;
    if (WorkingDirectory().isEmpty())
        scope.emplace(TErrorReporter());
    TTocTree tree;
    TProject project(tree, nullptr);
    project.ProjectNode()->Variables()->Add("Product", "Old");
    for (int i = 1; i <= topics; ++i)
        tree.AddChild(tree.FirstRow(), NewNode<TTopicNode>(QStringLiteral("Topic %1").arg(i)));
    project.SetExportedFileChm("help/Help.chm");
    project.SetExportedFileHtml("site/index.htm");
    if (setup)
        setup(project);
    QDir().mkpath(QFileInfo(path).path());
    project.SaveAs(path);
}

// Opens the project at Path read-only (the program may hold it open) and
// hands it to Check.
inline void ReadTestProject(const QString &path, const std::function<void(TProject &)> &check)
{
    std::optional<TWorkingDirectoryScope> scope;
    if (WorkingDirectory().isEmpty())
        scope.emplace(TErrorReporter());
    TTocTree tree;
    TProject project(tree, nullptr);
    project.Open(path, TOpenMode::ReadOnly);
    check(project);
}

// The value of the project's variable Name.
inline QString VariableValue(TProject &project, const QString &name)
{
    QString value;
    project.ProjectNode()->Variables()->ReadValue(name, value);
    return value;
}

// A project lock as another program writes it, naming user "bob".
inline QByteArray ForeignLockText(const QString &host, qint64 process)
{
    return "Folivant lock\nUser=bob\nHost=" + host.toUtf8() +
           "\nProcess=" + QByteArray::number(process) + "\nTime=2024-05-01T10:30:00Z\n";
}
