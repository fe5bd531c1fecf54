// Opens arbitrary bytes as a project file: inputs starting with "PK" go
// through the archive reader, the rest through the XML loader. A project that
// opens must save and open again.
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "util/u_workdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct TFuzzEnvironment
{
    TWorkingDirectoryScope scope{{}, QDir::tempPath()};
    QTemporaryDir files;
};

TFuzzEnvironment &Environment()
{
    static TFuzzEnvironment environment;
    return environment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzEnvironment &environment = Environment();
    const QString input = environment.files.filePath(QStringLiteral("input.fvt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TTocTree tree;
    TProject project(tree, nullptr);
    try {
        project.Open(input);
    } catch (const EProjectError &) {
        if (tree.TopLevelCount() != 1 || project.ProjectNode() != tree.FirstRow()->Node())
            std::abort(); // a failed open must leave exactly one project node
        return 0;
    }
    const QString copy = environment.files.filePath(QStringLiteral("copy.fvt"));
    project.SaveAs(copy);
    TTocTree reopenedTree;
    TProject reopened(reopenedTree, nullptr);
    reopened.Open(copy); // what we wrote must open; an exception here is a finding
    return 0;
}
