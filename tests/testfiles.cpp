/*
 * Writes and reads whole test files through QFile. A failed open or a short write stops
 * WriteTestFile through ASSERT, which only returns from this helper. A failed read is only marked,
 * and whatever was read is returned.
 */
#include "testfiles.h"

#include <QFile>

#include <gtest/gtest.h>

void WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}
