// The project archive: packing a folder, unpacking safely, replacing the
// project file in one step.
#include "model/u_archive.h"

#include "file_helpers.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

TEST(Archive, RoundTripsFilesAndSubfoldersWithTheComment)
{
    QTemporaryDir work, out, target;
    // A hundred thousand random bytes barely compress, so this member checks a large payload byte
    // for byte.
    const QByteArray random = RandomBytes(100000);
    WriteFile(work.filePath("default.xml"), "<RootElement/>");
    WriteFile(work.filePath("{A}.content"), random);
    WriteFile(work.filePath("empty.content"), {});
    // A nested path with non-ASCII letters checks that names keep their encoding through packing
    // and unpacking.
    WriteFile(work.filePath("sub/deeper/Grüße.txt"), "nested");
    const QString archive = target.filePath("Help.fvt");
    ZipDirectory(work.path(), archive, ProjectArchiveComment());

    EXPECT_TRUE(ReadFile(archive).startsWith("PK"));
    int error = 0;
    // Opening the result with libzip itself checks the comment and the member count without going
    // through ExtractArchive.
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    int length = 0;
    EXPECT_EQ(QString::fromUtf8(zip_get_archive_comment(zip, &length, 0)),
              "Folivant Project File (https://folivant.orvane.example)");
    // Four members for four files: the folders sub and sub/deeper get no entries of their own and
    // come back from the member paths.
    EXPECT_EQ(zip_get_num_entries(zip, 0), 4);
    zip_discard(zip);

    // An empty list means no member was refused or reported as damaged.
    EXPECT_EQ(ExtractArchive(archive, out.path()), QStringList());
    EXPECT_EQ(ReadFile(out.filePath("default.xml")), "<RootElement/>");
    EXPECT_EQ(ReadFile(out.filePath("{A}.content")), random);
    // ReadFile gives empty bytes for a missing file too, so only existence tells the empty member
    // apart.
    EXPECT_TRUE(QFileInfo::exists(out.filePath("empty.content")));
    EXPECT_EQ(ReadFile(out.filePath("sub/deeper/Grüße.txt")), "nested");
}

// Six members are refused, each with its own message, and the other four still land in the folder.
TEST(Archive, RefusesMembersThatLeaveTheFolderAndExtractsTheRest)
{
    QTemporaryDir base;
    const QString folder = base.filePath("work");
    QDir().mkpath(folder);
    const QString archive = base.filePath("crafted.fvt");
    // The link member is stored with Unix symlink attributes and the target path as its bytes;
    // "folder/" is a directory entry with no data.
    CraftArchive(archive, {
                              {"../escaped.txt", "x"},
                              {"sub/../../escaped2.txt", "x"},
                              {"/tmp/absolute.txt", "x"},
                              {"..\\escaped3.txt", "x"},
                              {"C:/drive.txt", "x"},
                              {"link", "/etc/passwd", ZIP_CM_STORE, true},
                              {"stored.content", "plain bytes", ZIP_CM_STORE},
                              {"deflated.content", QByteArray(5000, 'd'), ZIP_CM_DEFLATE},
                              {"folder/", {}},
                              {"a..b.content", "dots inside a name are harmless"},
                          });
    // Refusals come back as a list in archive order rather than as an exception.
    const QStringList problems = ExtractArchive(archive, folder);
    // Each refusal names its member and its own reason.
    EXPECT_EQ(problems,
              QStringList({
                  "The member \"../escaped.txt\" was refused: its path leads out of the "
                  "working directory.",
                  "The member \"sub/../../escaped2.txt\" was refused: its path leads out of the "
                  "working directory.",
                  "The member \"/tmp/absolute.txt\" was refused: its path is absolute.",
                  "The member \"..\\escaped3.txt\" was refused: its path leads out of the "
                  "working directory.",
                  "The member \"C:/drive.txt\" was refused: its path is absolute.",
                  "The member \"link\" was refused: it is a link.",
              }));
    // A member that had escaped via ".." would have landed beside work in base, so only the
    // archive and the folder may be there.
    EXPECT_EQ(Entries(base.path()), QStringList({"crafted.fvt", "work"}));
    EXPECT_FALSE(QFileInfo::exists("/tmp/absolute.txt"));
    EXPECT_EQ(ReadFile(folder + "/stored.content"), "plain bytes");
    EXPECT_EQ(ReadFile(folder + "/deflated.content"), QByteArray(5000, 'd'));
    EXPECT_EQ(ReadFile(folder + "/a..b.content"), "dots inside a name are harmless");
    // The refused link leaves no entry behind in the folder.
    EXPECT_FALSE(QFileInfo(folder + "/link").exists());
    // The empty "folder/" entry still produces a directory.
    EXPECT_TRUE(QFileInfo(folder + "/folder").isDir());
}

// Each case is rejected as a whole with EArchiveError, not as a list of member problems.
TEST(Archive, RefusesFilesThatAreNoArchive)
{
    QTemporaryDir base;
    const QByteArray valid = [&] {
        WriteFile(base.filePath("work/default.xml"), RandomBytes(3000));
        // A real archive with a payload of several thousand bytes gives the truncated cases
        // something to cut into.
        ZipDirectory(base.filePath("work"), base.filePath("valid.zip"), ProjectArchiveComment());
        return ReadFile(base.filePath("valid.zip"));
    }();
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "PK but no archive"},
        {"truncated", valid.left(valid.size() / 2)},
        {"without its end record", valid.left(valid.size() - 22 - 10)},
    };
    for (const auto &c : cases) {
        const QString path = base.filePath(c.name);
        WriteFile(path, c.bytes);
        EXPECT_THROW(ExtractArchive(path, base.filePath("out")), EArchiveError) << c.name;
    }
    // A file that does not exist throws the same way.
    EXPECT_THROW(ExtractArchive(base.filePath("missing"), base.filePath("out")), EArchiveError);
}

// A member whose data fails to unpack is reported in the problem list while extraction goes on to
// the next member.
TEST(Archive, ReportsDamagedMembersAndGoesOn)
{
    QTemporaryDir base;
    WriteFile(base.filePath("work/a.content"), QByteArray(4000, 'a'));
    WriteFile(base.filePath("work/b.content"), QByteArray(4000, 'b'));
    ZipDirectory(base.filePath("work"), base.filePath("p.fvt"), ProjectArchiveComment());
    // Break the compressed data of the first member (its local header is 30
    // bytes plus the name).
    QByteArray bytes = ReadFile(base.filePath("p.fvt"));
    // The name "a.content" takes 9 bytes, so its data starts at 30 + 9 = 39 (assuming no extra
    // field) and byte 41 lies inside the deflated stream; XOR with 0x55 flips some of its bits.
    bytes[30 + 9 + 2] = char(bytes[30 + 9 + 2] ^ 0x55);
    WriteFile(base.filePath("p.fvt"), bytes);

    const QStringList problems = ExtractArchive(base.filePath("p.fvt"), base.filePath("out"));
    // Exactly one problem: the damage did not throw and did not affect b.content.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("The member \"a.content\" could not be extracted"));
    // The partly written file of the damaged member is removed.
    EXPECT_FALSE(QFileInfo::exists(base.filePath("out/a.content")));
    EXPECT_EQ(ReadFile(base.filePath("out/b.content")), QByteArray(4000, 'b'));
}

// A zip bomb is refused before a byte is written: members that claim more
// than a project holds, or that pack far tighter than any project does.
// Little data packs as tightly as it likes.
TEST(Archive, RefusesArchivesThatUnpackBeyondWhatAProjectHolds)
{
    QTemporaryDir base;
    const QString archive = base.filePath("bomb.fvt");
    const QString folder = base.filePath("work");
    // Each refusal must carry the exact message and leave the target folder without entries,
    // whether or not it was created.
    const auto expectRefused = [&](const QString &why) {
        try {
            ExtractArchive(archive, folder);
            ADD_FAILURE() << "extracted; expected: " << why.toStdString();
        } catch (const EArchiveError &error) {
            EXPECT_EQ(error.Message(), "The archive \"" + QDir::toNativeSeparators(archive) +
                                           "\" was refused: " + why)
                << error.what();
        }
        EXPECT_EQ(Entries(folder), QStringList());
    };

    // 32 MB of zeros deflate to a tiny archive, so the ratio rule fires first.
    CraftArchive(archive, {{"default.xml", "<x/>"}, {"zeros.content", QByteArray(32 << 20, 0)}});
    // The expected text formats the archive's real size the way the message does: C locale, one
    // decimal, traditional units, where 32 << 20 bytes print as 32.0 MB.
    const QString size = QLocale::c().formattedDataSize(QFileInfo(archive).size(), 1,
                                                        QLocale::DataSizeTraditionalFormat);
    expectRefused("its members unpack to 32.0 MB from " + size +
                  ", more than 100 times its size, which no project does.");

    // Claiming 3 << 30 bytes breaks both rules, and the message names the size cap, so that check
    // comes before the ratio check.
    WriteFile(archive, WithClaimedSize(ReadFile(archive), "zeros.content", quint32(3) << 30));
    expectRefused("its members unpack to more than the 2.0 GB a project may hold.");

    // 15 MB of zeros packs just as tightly yet is accepted: the ratio rule leaves archives this
    // small alone.
    CraftArchive(archive, {{"default.xml", "<x/>"}, {"zeros.content", QByteArray(15 << 20, 0)}});
    EXPECT_EQ(ExtractArchive(archive, folder), QStringList());
    EXPECT_EQ(QFileInfo(folder + "/zeros.content").size(), 15 << 20);
}

// A member that turns out to hold more than it claims refuses the archive as
// soon as it passes its claim; nothing of it stays.
TEST(Archive, MemberUnpackingBeyondItsClaimRefusesTheArchive)
{
    QTemporaryDir base;
    const QString archive = base.filePath("liar.fvt");
    const QString folder = base.filePath("work");
    // One MB of zeros packs into a small archive that passes the up-front checks once its claim is
    // cut to 1000 bytes.
    CraftArchive(archive, {{"default.xml", "<x/>"}, {"zeros.content", QByteArray(1 << 20, 0)}});
    WriteFile(archive, WithClaimedSize(ReadFile(archive), "zeros.content", 1000));
    try {
        ExtractArchive(archive, folder);
        ADD_FAILURE() << "extracted";
    } catch (const EArchiveError &error) {
        EXPECT_EQ(error.Message(), "The archive \"" + QDir::toNativeSeparators(archive) +
                                       "\" was refused: the member \"zeros.content\" unpacks "
                                       "to more than the 1000 bytes it claims.");
    }
    // The part written before the claim was passed is removed.
    EXPECT_FALSE(QFileInfo::exists(folder + "/zeros.content"));
}

// Length limits count UTF-8 bytes: a component may hold 255 (127 two-byte "é" + 1 = 255 passes,
// 256 fails), a whole path 1024 (five 200-byte parts, four slashes and 20 more bytes), in any
// component.
TEST(Archive, MemberNames)
{
    // Lengths in UTF-8 bytes: "\u00e9" takes two.
    const QString longest = QString(255, 'x');
    const QString longestAccented = QString(127, QChar(0xE9)) + 'x';
    const QString longPath = QStringList(5, QString(200, 'x')).join('/') + QString(20, 'x');
    QStringList safe{"default.xml", "{A}.content", "sub/x.content", "a..b", "./x"};
    safe << longest << longestAccented << longPath;
    // Refused are empty, absolute, backslash-led and climbing paths, a drive prefix, names of only
    // dots or spaces, a colon, control characters and the characters | ? * < > ".
    QStringList unsafe{"",          "/x",  "\\x", "..",  "../x",     "a/../../x",
                       "a\\..\\x",  "C:x", "...", ". .", "x:stream", "a\x01",
                       "tab\there", "a|b", "a?b", "a*b", "<a>",      "a\"b"};
    unsafe << longest + 'x' << longestAccented + 'x' << "sub/" + longest + 'x' << longPath + 'x';
    for (const QString &name : safe)
        EXPECT_TRUE(IsSafeMemberName(name)) << name.toStdString();
    for (const QString &name : unsafe)
        EXPECT_FALSE(IsSafeMemberName(name)) << name.toStdString();
}

TEST(Archive, ReplacesTheTargetInOneStep)
{
    QTemporaryDir base;
    const QString target = base.filePath("Help.fvt");
    WriteFile(target, "old project");
    WriteFile(base.filePath("work/default.xml"), "new");
    ReplaceWithArchive(base.filePath("work"), target, ProjectArchiveComment());
    // No temporary file is left beside the target after a successful replace.
    EXPECT_EQ(Entries(base.path()), QStringList({"Help.fvt", "work"}));
    EXPECT_EQ(ExtractArchive(target, base.filePath("out")), QStringList());
    EXPECT_EQ(ReadFile(base.filePath("out/default.xml")), "new");
}

// Three failures, at the source, during writing and at the final rename, each throw and leave the
// old file and the folder listing as they were.
TEST(Archive, FailedReplaceKeepsTheOldFileAndLeavesNothingBehind)
{
    QTemporaryDir base;
    const QString target = base.filePath("Help.fvt");
    WriteFile(target, "old project");
    for (int i = 0; i < 4; ++i)
        WriteFile(base.filePath(QString("work/%1.content").arg(i)), RandomBytes(30000));

    EXPECT_THROW(ReplaceWithArchive(base.filePath("missing"), target, ProjectArchiveComment()),
                 EArchiveError);
#ifndef Q_OS_WIN
    {
        // 64 KB is far below four members of 30000 random bytes, which deflate cannot shrink, so
        // the archive write fails partway.
        const TFileSizeLimit diskNearlyFull(64 * 1024);
        EXPECT_THROW(ReplaceWithArchive(base.filePath("work"), target, ProjectArchiveComment()),
                     EArchiveError);
    }
#endif
    // A folder in the way of the final rename.
    const QString blocked = base.filePath("Blocked.fvt");
    // Writing a file inside Blocked.fvt makes it a folder that the finished archive cannot be
    // renamed onto.
    WriteFile(blocked + "/inside", "x");
    EXPECT_THROW(ReplaceWithArchive(base.filePath("work"), blocked, ProjectArchiveComment()),
                 EArchiveError);

    EXPECT_EQ(ReadFile(target), "old project");
    // Blocked.fvt remains only as that folder; no temporary archive from any of the three attempts
    // is left.
    EXPECT_EQ(Entries(base.path()), QStringList({"Blocked.fvt", "Help.fvt", "work"}));
}
