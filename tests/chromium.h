// Headless Chromium for tests that look at generated pages in a real browser.
#pragma once

#include <QString>
#include <QStringList>

// The DOM of the page at Url after its scripts ran (--dump-dom). Script
// timers get a few seconds of virtual time, and pages of a file:// site may
// reach into each other's frames. Returns an empty text and sets Error when
// the browser is missing or fails.
QString ChromiumDumpDom(const QString &url, QString *error);
