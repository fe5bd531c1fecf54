/*
 * Keeps the site's fixed files in the program's Qt resources and copies them into an export
 * folder. SiteFixedFile registers the resources once and reads only the names on the fixed list.
 * WriteSiteFixedFiles writes each file through QSaveFile, so the file is replaced only on commit,
 * and it stops at the first failure with an EExportError.
 */
#include "export/u_sitefiles.h"

#include "export/u_exporterror.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// Outside any namespace, as Qt requires; keeps the resources of the static
// core library from being dropped by the linker.
static void InitSiteResources()
{
    // The static's initializer runs once, so the resources are registered on the first call only.
    static const bool registered = [] {
        Q_INIT_RESOURCE(site);
        return true;
    }();
    Q_UNUSED(registered);
}

const QStringList &SiteFixedFileNames()
{
    static const QStringList names = {
        "dtree.js",        "dtree.css",         "base.gif",         "empty.gif", "folder.gif",
        "folderopen.gif",  "join.gif",          "joinbottom.gif",   "line.gif",  "minus.gif",
        "minusbottom.gif", "nolines_minus.gif", "nolines_plus.gif", "page.gif",  "plus.gif",
        "plusbottom.gif",  "jsrelative.js",
    };
    return names;
}

QByteArray SiteFixedFile(const QString &name)
{
    InitSiteResources();
    // A name not on the list returns empty without touching the resources; a resource that cannot
    // be opened also returns empty.
    if (!SiteFixedFileNames().contains(name))
        return {};
    QFile file(QStringLiteral(":/site/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteSiteFixedFiles(const QString &folder)
{
    for (const QString &name : SiteFixedFileNames()) {
        const QString path = QDir(folder).filePath(name);
        QSaveFile file(path);
        // The file replaces its target only if open, write and commit all succeed.
        if (!file.open(QIODevice::WriteOnly) || file.write(SiteFixedFile(name)) < 0 ||
            !file.commit())
            throw EExportError(QStringLiteral("Cannot write the file %1: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}
