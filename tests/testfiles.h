// Small file helpers for tests: a failure to write or read fails the test.
#pragma once

#include <QByteArray>
#include <QString>

void WriteTestFile(const QString &path, const QByteArray &bytes);
QByteArray ReadTestFile(const QString &path);
