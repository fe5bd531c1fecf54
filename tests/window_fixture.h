// The main window on the offscreen platform, with a configuration store of
// its own in a temporary folder and a scripted stand-in for the person who
// answers its dialogs.
#pragma once

#include "scripted_dialogs.h"

#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "shell/f_main.h"
#include "shell/u_tocmodel.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeView>

class TWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_window = NewWindow();
    }

    // May be called again to open a second window on the same store; m_dialogs then points at the
    // newest window's dialogs.
    std::unique_ptr<Tform_main> NewWindow()
    {
        auto window = std::make_unique<Tform_main>(
            std::make_unique<QSettings>(Path("store.ini"), QSettings::IniFormat), m_dir.path());
        auto dialogs = std::make_unique<TScriptedDialogs>();
        m_dialogs = dialogs.get();
        window->SetUserDialogs(std::move(dialogs));
        return window;
    }

    QString Path(const QString &name) const
    {
        // Native separators, so paths compare equal to the ones the window shows and stores.
        return QDir::toNativeSeparators(m_dir.filePath(name));
    }
    QAction *Action(const char *name) const
    {
        QAction *action = m_window->findChild<QAction *>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    void Trigger(const char *name) const { Action(name)->trigger(); }
    TTocRow *FocusedRow() const
    {
        // The row behind the tree view's current index.
        return TTocItemModel::RowOf(m_window->VSTTable()->currentIndex());
    }
    void NewModifiedProject()
    {
        Trigger("ActnNew");
        ASSERT_TRUE(m_window->Project());
        ASSERT_TRUE(m_window->Project()->Modified());
    }
    // Every caption in TOC order.
    QStringList Captions() const
    {
        QStringList captions;
        // Returning false never stops the walk, so every row is visited; RowByCaption returns true
        // to stop at a match.
        m_window->TocTree().IterateSubtree(nullptr, [&](TTocRow &row) {
            captions << row.Node()->Caption();
            return false;
        });
        return captions;
    }

    // As in the topic editor fixture, the scope is declared before the window so it outlives it.
    TWorkingDirectoryScope m_scope{{}};
    QTemporaryDir m_dir;
    std::unique_ptr<Tform_main> m_window;
    TScriptedDialogs *m_dialogs = nullptr;
};
