// The configuration store and the recent-projects list, always on a private
// store in a temporary folder, never the user's.
#include "util/u_config.h"
#include "util/u_mrulist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// A temporary folder holding the store "store.ini", the program folder
// "program" (where "config.ini" may lie), a folder "bin" that stands in for
// the PATH, and whatever project files a test creates.
class ConfigTest : public ::testing::Test
{
protected:
    // Each test gets fresh "program" and "bin" folders; a failed ASSERT here stops the test before
    // its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QStringLiteral("program")));
        ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QStringLiteral("bin")));
        // PATH is narrowed to the empty "bin" folder, so a compiler lookup finds only a "chmcmd"
        // that a test installs and never one on the machine; TearDown puts the old value back.
        m_OldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(Path(QStringLiteral("bin"))));
    }
    void TearDown() override { qputenv("PATH", m_OldPath); }

    // Native separators matter because the expected values are compared as strings with the paths
    // that the configuration stores and the list returns.
    QString Path(const QString &name) const
    {
        return QDir::toNativeSeparators(m_Dir.filePath(name));
    }
    // Creates the file (empty unless given text) and returns its full path.
    QString Create(const QString &name, const QByteArray &text = {}) const
    {
        QFile file(Path(name));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the path is returned even when creation failed.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(text);
        return file.fileName();
    }
    // Puts an executable "chmcmd" on the PATH.
    QString InstallChmcmd() const
    {
        // A shell line and owner-only read, write and execute permission, set after Create has
        // written and closed the file.
        const QString path = Create(QStringLiteral("bin/chmcmd"), "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The store as a separate reader sees it.
    std::unique_ptr<QSettings> Store() const
    {
        // Each call opens its own QSettings on "store.ini". A value written through a temporary
        // reaches the file when that temporary is destroyed at the end of the statement, and a
        // fresh reader sees what a destroyed configuration wrote.
        return std::make_unique<QSettings>(Path(QStringLiteral("store.ini")), QSettings::IniFormat);
    }
    void Write(const QString &name, const QString &value) const { Store()->setValue(name, value); }
    QString Stored(const QString &name) const { return Store()->value(name).toString(); }
    bool IsStored(const QString &name) const { return Store()->contains(name); }
    std::unique_ptr<TFvtConfig> Open(TMRUList &list) const
    {
        // The configuration takes ownership of the store and is given the "program" folder, where
        // it looks for "config.ini". Most checks read the store only after the configuration is
        // destroyed.
        return std::make_unique<TFvtConfig>(list, Store(), Path(QStringLiteral("program")));
    }

private:
    QTemporaryDir m_Dir;
    QByteArray m_OldPath;
};

TEST_F(ConfigTest, FirstRunFindsTheCompilerAndWritesEveryValue)
{
    const QString chmcmd = InstallChmcmd();
    TMRUList list;
    auto config = Open(list);
    EXPECT_TRUE(list.Items().isEmpty());
    // No compiler is stored yet, so the one found on the PATH is taken.
    EXPECT_EQ(config->HtmlHelpWS(), chmcmd);
    EXPECT_FALSE(config->BinaryTOC());
    // An unset code page reads as 1252 but, as the checks below show, is not written back.
    EXPECT_EQ(config->AnsiCodePage(), 1252);
    // Preset values: a false return leaves them as they were, as the width of 763 shows.
    TWindowPlacement placement{10, 20, 763, 603, TWindowPlacement::Normal};
    EXPECT_FALSE(config->LoadWindowPlacement(placement));
    EXPECT_EQ(placement.Width, 763);
    // Destroying the configuration writes its values to the store.
    config.reset();

    // The compiler path and BinaryTOC are written on the first run. The code page, the empty
    // recent list and the unset window placement leave no keys.
    EXPECT_EQ(Stored("HtmlHelpWS"), chmcmd);
    EXPECT_EQ(Stored("BinaryTOC"), "0");
    EXPECT_FALSE(IsStored("AnsiCodePage"));
    EXPECT_FALSE(IsStored("MRU/MRU1"));
    EXPECT_FALSE(IsStored("MainFrmWidth"));
}

TEST_F(ConfigTest, NoCompilerAnywhereIsWrittenEmpty)
{
    TMRUList list;
    auto config = Open(list);
    // "bin" is empty here, so the lookup finds nothing; the empty result is still written as a
    // key.
    EXPECT_EQ(config->HtmlHelpWS(), "");
    config.reset();
    EXPECT_TRUE(IsStored("HtmlHelpWS"));
    EXPECT_EQ(Stored("HtmlHelpWS"), "");
}

TEST_F(ConfigTest, ValuesSurviveARun)
{
    const QString first = Create("First.fvt"), second = Create("Second.fvt");
    const QString compiler = Create("hhc");
    InstallChmcmd(); // the stored compiler still exists, so it is not looked up
    Write("BinaryTOC", "1");
    Write("AnsiCodePage", "1251");
    {
        TMRUList list;
        auto config = Open(list);
        EXPECT_TRUE(config->BinaryTOC());
        EXPECT_EQ(config->AnsiCodePage(), 1251);
        // Added in this order, the later file takes the top position, MRU1.
        list.Add(first);
        list.Add(second);
        config->SetHtmlHelpWS(compiler);
        // A left edge of -8 is kept as given, and the Maximized state is stored as "2".
        config->SaveWindowPlacement({-8, 30, 1024, 700, TWindowPlacement::Maximized});
    }
    EXPECT_EQ(Stored("MRU/MRU1"), second);
    EXPECT_EQ(Stored("MRU/MRU2"), first);
    EXPECT_EQ(Stored("HtmlHelpWS"), compiler);
    EXPECT_EQ(Stored("BinaryTOC"), "1");
    EXPECT_EQ(Stored("AnsiCodePage"), "1251");
    EXPECT_EQ(Stored("MainFrmLeft"), "-8");
    EXPECT_EQ(Stored("MainFrmWidth"), "1024");
    EXPECT_EQ(Stored("MainFrmState"), "2");

    TMRUList list;
    // A second run reads the list back in stored order. It keeps the set compiler even though
    // "chmcmd" is on the PATH.
    auto config = Open(list);
    EXPECT_EQ(list.Items(), (QStringList{second, first}));
    EXPECT_EQ(config->HtmlHelpWS(), compiler);
    TWindowPlacement placement;
    ASSERT_TRUE(config->LoadWindowPlacement(placement));
    EXPECT_EQ(placement.Left, -8);
    EXPECT_EQ(placement.Top, 30);
    EXPECT_EQ(placement.Width, 1024);
    EXPECT_EQ(placement.Height, 700);
    EXPECT_EQ(placement.State, TWindowPlacement::Maximized);
}

TEST_F(ConfigTest, WindowPlacementFromOddValues)
{
    // Text for each store key (null leaves the key out), in Width, Height, Left, Top order, while
    // Expected follows TWindowPlacement's Left, Top, Width, Height order.
    struct
    {
        const char *Width, *Height, *Left, *Top, *State;
        TWindowPlacement Expected;
    } cases[] = {
        {"900", "640", "5", "6", "1", {5, 6, 900, 640, TWindowPlacement::Minimized}},
        {"900", "640", "5", "6", "0", {5, 6, 900, 640, TWindowPlacement::Normal}},
        // Missing or unreadable values keep the window's own.
        {"wide", nullptr, " 7 ", "0x10", nullptr, {7, 200, 300, 400, TWindowPlacement::Normal}},
        {"", "12.5", nullptr, "-3", "maximised", {100, -3, 300, 400, TWindowPlacement::Normal}},
        {"800", "600", "0", "0", "9", {0, 0, 800, 600, TWindowPlacement::Normal}},
    };
    // Third case: " 7 " reads as 7 despite the blanks, "0x10" and "wide" are refused and leave 200
    // and 300, the missing height leaves 400, and the missing state gives Normal rather than the
    // preset Maximized. Fourth case: "12.5" and "" are refused, "-3" is taken, and "maximised"
    // gives Normal, as "9" does in the fifth.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Width) + " " + (c.State ? c.State : "(no state)"));
        {
            const auto store = Store();
            // clear() removes every key, so nothing left from the previous case is read.
            store->clear();
            const auto put = [&](const char *name, const char *value) {
                if (value)
                    store->setValue(name, value);
            };
            put("MainFrmWidth", c.Width);
            put("MainFrmHeight", c.Height);
            put("MainFrmLeft", c.Left);
            put("MainFrmTop", c.Top);
            put("MainFrmState", c.State);
        }
        TMRUList list;
        const auto config = Open(list);
        // Wherever a value is read, the preset differs from the expected value, so a kept preset
        // cannot pass for a read value.
        TWindowPlacement placement{100, 200, 300, 400, TWindowPlacement::Maximized};
        ASSERT_TRUE(config->LoadWindowPlacement(placement));
        EXPECT_EQ(placement.Left, c.Expected.Left);
        EXPECT_EQ(placement.Top, c.Expected.Top);
        EXPECT_EQ(placement.Width, c.Expected.Width);
        EXPECT_EQ(placement.Height, c.Expected.Height);
        EXPECT_EQ(placement.State, c.Expected.State);
    }
}

TEST_F(ConfigTest, OddStoredValuesFallBackToDefaults)
{
    // Installed once for all cases. Every case expects this path back, because no case stores a
    // usable compiler file.
    const QString chmcmd = InstallChmcmd();
    struct
    {
        const char *HtmlHelpWS, *BinaryTOC, *AnsiCodePage;
        bool BinaryToc;
        int CodePage;
    } cases[] = {
        // A stored compiler that is gone (or no file) makes way for the one on the PATH.
        {"store.ini/gone/hhc.exe", "yes", "abc", false, 1252},
        {"", "2", "0", true, 1252},
        {".", "", "-1250", false, 1252},
        {nullptr, "0", "874", false, 874},
    };
    // BinaryTOC is true only for "2" here; "yes", "" and "0" give false. The code pages "abc", "0"
    // and "-1250" fall back to 1252, while "874" is taken.
    for (const auto &c : cases) {
        // The code-page texts differ between cases, so they name the failing one.
        SCOPED_TRACE(c.AnsiCodePage);
        {
            const auto store = Store();
            store->clear();
            // Null leaves the key unset, as in the fourth case.
            if (c.HtmlHelpWS)
                store->setValue("HtmlHelpWS", c.HtmlHelpWS);
            store->setValue("BinaryTOC", c.BinaryTOC);
            store->setValue("AnsiCodePage", c.AnsiCodePage);
        }
        TMRUList list;
        const auto config = Open(list);
        EXPECT_EQ(config->HtmlHelpWS(), chmcmd);
        EXPECT_EQ(config->BinaryTOC(), c.BinaryToc);
        EXPECT_EQ(config->AnsiCodePage(), c.CodePage);
    }
}

TEST_F(ConfigTest, MissingProjectsArePrunedAndForgotten)
{
    const QString kept = Create("Kept.fvt");
    // Of the four positions, only MRU2 names an existing file; MRU3 is the temporary folder
    // itself.
    Write("MRU/MRU1", Path("Gone.fvt"));
    Write("MRU/MRU2", kept);
    Write("MRU/MRU3", Path("")); // a folder is no project file
    Write("MRU/MRU4", Path("Also gone.fvt"));
    {
        TMRUList list;
        auto config = Open(list);
        // Only the existing file survives loading. Destroying the configuration then rewrites the
        // store with that file at MRU1 and removes the other keys.
        EXPECT_EQ(list.Items(), QStringList{kept});
    }
    EXPECT_EQ(Stored("MRU/MRU1"), kept);
    for (const char *name : {"MRU/MRU2", "MRU/MRU3", "MRU/MRU4", "MRU/MRU5"})
        EXPECT_FALSE(IsStored(name)) << name;
}

TEST_F(ConfigTest, LegacyListReplacesTheStoredOneOnce)
{
    // Names with blanks, a semicolon and a comma, which the legacy reader must pass through whole.
    const QString a = Create("A.fvt"), b = Create("B b.fvt"), c = Create("C\\new.fvt"),
                  d = Create("D;1.fvt"), e = Create("E, e.fvt");
    // The store's own list, which the legacy file replaces.
    Write("MRU/MRU1", a);
    Write("MRU/MRU2", b);
    // Written the way Windows writes and reads INI files: CR LF, names in any
    // case, blanks around, quotes, backslashes that are no escapes.
    const QString missing = Path("Missing.fvt");
    // The [Other] section's MRU1 is ignored, and the section name matches in lower case. "mru1"
    // matches MRU1 with its blanks trimmed, the quotes around MRU2 are dropped, and MRU6 lies past
    // the fifth position and is not read.
    const QString ini = Create(
        "program/config.ini",
        QStringLiteral("[Other]\r\nMRU1=%1\r\n\r\n[mruprojectlist]\r\n"
                       "mru1 = %2 \r\nMRU2=\"%3\"\r\nMRU3=%4\r\nMRU4=%5\r\nMRU5=%6\r\nMRU6=%7\r\n")
            .arg(a, c, d, missing, e, b, a)
            .toLocal8Bit());

    TMRUList list;
    auto config = Open(list);
    // The legacy file is deleted once read, so it is taken over only once.
    EXPECT_FALSE(QFile::exists(ini));
    // The reader takes c, d, missing, e and b; the missing file is then dropped, which leaves
    // four.
    EXPECT_EQ(list.Items(), (QStringList{c, d, e, b}));
    // Taken over as it was, before the missing file was dropped.
    EXPECT_EQ(Stored("MRU/MRU1"), c);
    EXPECT_EQ(Stored("MRU/MRU3"), missing);
    EXPECT_EQ(Stored("MRU/MRU5"), b);
    config.reset();
    // When the configuration is destroyed, the pruned list is saved: b moves up from MRU5 to MRU4
    // and MRU5 is removed.
    EXPECT_EQ(Stored("MRU/MRU4"), b);
    EXPECT_FALSE(IsStored("MRU/MRU5"));

    // The next start keeps the list of the store.
    TMRUList again;
    // The temporary configuration is destroyed at the end of the statement, but the list it loaded
    // stays filled.
    Open(again);
    EXPECT_EQ(again.Items(), (QStringList{c, d, e, b}));
}

TEST_F(ConfigTest, LegacyFileWithoutTheSectionEmptiesTheList)
{
    Write("MRU/MRU1", Create("A.fvt"));
    // This file uses LF line ends and has only another section. It is still deleted, and the
    // stored list is dropped with nothing in its place.
    const QString ini = Create("program/config.ini", "[Settings]\nMRU1=x\n");
    TMRUList list;
    Open(list);
    EXPECT_TRUE(list.Items().isEmpty());
    EXPECT_FALSE(QFile::exists(ini));
}

// The recent-projects list itself.
class MRUListTest : public ConfigTest
{
};

TEST_F(MRUListTest, AddPutsAtTheTopAndKeepsFive)
{
    QStringList files;
    // Six existing files, one more than the list holds.
    for (const char *name : {"1.fvt", "2.fvt", "3.fvt", "4.fvt", "5.fvt", "6.fvt"})
        files.append(Create(name));
    TMRUList list;
    for (qsizetype i = 0; i < 5; ++i)
        list.Add(files[i]);
    EXPECT_EQ(list.Items(), (QStringList{files[4], files[3], files[2], files[1], files[0]}));

    list.Add(files[2]); // the third moves up, the others keep their order
    EXPECT_EQ(list.Items(), (QStringList{files[2], files[4], files[3], files[1], files[0]}));

    list.Add(files[5]); // a sixth pushes the oldest out
    EXPECT_EQ(list.Items(), (QStringList{files[5], files[2], files[4], files[3], files[1]}));

    // Other spellings of a listed file.
    list.Add(Path("sub/../4.fvt"));
    // The "sub/../" spelling resolves to files[3] even though "sub" does not exist, so that entry
    // moves to the top instead of being added again.
    EXPECT_EQ(list.Items(), (QStringList{files[3], files[5], files[2], files[4], files[1]}));
    // Saved so that the working folder can be restored after the relative name is added.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path("")));
    // A relative name is resolved against the current folder, here the temporary one, so it
    // matches files[1].
    list.Add(QStringLiteral("2.fvt"));
    QDir::setCurrent(current);
    EXPECT_EQ(list.Items(), (QStringList{files[1], files[3], files[5], files[2], files[4]}));
}

TEST_F(MRUListTest, LetterCaseFollowsTheFileSystem)
{
    TMRUList list;
    // Neither file exists, and Add takes them anyway.
    list.Add(Path("Help.fvt"));
    list.Add(Path("HELP.fvt"));
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // On case-insensitive file systems the second spelling replaces the first and is kept as
    // written.
    EXPECT_EQ(list.Items(), QStringList{Path("HELP.fvt")});
#else
    EXPECT_EQ(list.Items(), (QStringList{Path("HELP.fvt"), Path("Help.fvt")}));
#endif
}

TEST_F(MRUListTest, SaveWritesOnlyFilledPositions)
{
    // The root of the store, without the "MRU/" group that the configuration uses, so Save writes
    // plain names from MRU1 up.
    const auto store = Store();
    for (int i = 1; i <= 5; ++i)
        store->setValue(QStringLiteral("MRU%1").arg(i), "old");
    TMRUList list;
    list.Add(Path("a.fvt"));
    list.Add(Path("b.fvt"));
    // Save removes the "old" values at MRU3 to MRU5 as well as writing the two filled positions.
    list.Save(*store);
    EXPECT_EQ(store->childKeys(), (QStringList{"MRU1", "MRU2"}));
    EXPECT_EQ(store->value("MRU1").toString(), Path("b.fvt"));

    // Loading skips gaps and reads no further than the fifth position.
    store->setValue("MRU2", "");
    store->setValue("MRU4", "four");
    store->setValue("MRU6", "six");
    // Load reads through the given lookup and replaces the list. MRU1 "b.fvt" is taken, MRU2
    // (empty) and MRU3 (absent) are skipped, "four" is taken although no such file exists and is
    // not made absolute, and MRU6 is not taken.
    list.Load([&](const QString &name) { return store->value(name).toString(); });
    EXPECT_EQ(list.Items(), (QStringList{Path("b.fvt"), "four"}));
}

} // namespace
