/*
 * Runs headless Chromium on a page and returns the DOM it prints, or an empty string with Error
 * set.
 */
#include "tests/chromium.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString ChromiumDumpDom(const QString &url, QString *error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty()) {
        *error = QStringLiteral("chromium is not installed (scripts/deps.sh installs it)");
        return {};
    }
    // Each run gets a new, empty profile folder. It is removed when Profile goes out of scope,
    // which happens after the browser has exited.
    QTemporaryDir profile;
    const QStringList arguments = {
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--allow-file-access-from-files",
        "--virtual-time-budget=3000",
        "--user-data-dir=" + profile.path(),
        "--dump-dom",
        url,
    };
    QProcess browser;
    browser.start(program, arguments);
    // After a 60-second wait the browser is killed and waited for before the error is set, so no
    // process outlives the call.
    if (!browser.waitForFinished(60000)) {
        browser.kill();
        browser.waitForFinished();
        *error = QStringLiteral("chromium did not finish: ") + browser.errorString();
        return {};
    }
    if (browser.exitStatus() != QProcess::NormalExit || browser.exitCode() != 0) {
        *error = QStringLiteral("chromium failed: ") +
                 QString::fromLocal8Bit(browser.readAllStandardError());
        return {};
    }
    // Standard output holds the serialized DOM, which is decoded as UTF-8.
    return QString::fromUtf8(browser.readAllStandardOutput());
}
