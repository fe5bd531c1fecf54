// The main window with a small project open and its topic editor showing
// the first topic, for the tests of the topic editor and its commands. A
// scripted stand-in answers every dialog.
#pragma once

#include "scripted_dialogs.h"

#include "content/u_docstream.h"
#include "content/u_textstyle0.h"
#include "editors/fr_topiceditor.h"
#include "editors/u_richedit.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "shell/f_main.h"
#include "shell/u_tocpanel.h"
#include "util/u_workdir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

inline QByteArray TextDocument(const QString &text, const TFVTFont &style0)
{
    // Sets style0 as the document's base text style before inserting, so the saved stream bytes
    // match what a topic of this project stores as content.
    QTextDocument document;
    SetTextStyle0(document, style0);
    QTextCursor(&document).insertText(text);
    return SaveDocumentStream(document);
}

inline QString PlainText(const QByteArray &content)
{
    // The reverse of TextDocument: loads stream bytes and keeps only the plain text, so tests can
    // compare content without the stream format.
    QTextDocument document;
    LoadDocumentStream(document, content);
    return document.toPlainText();
}

class TopicEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The settings file lives in the temporary folder, so tests never touch the user's own
        // configuration.
        m_window = std::make_unique<Tform_main>(
            std::make_unique<QSettings>(Path("store.ini"), QSettings::IniFormat), m_dir.path());
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The window takes ownership; the raw pointer stays valid while the window lives and lets
        // tests script the answers.
        m_dialogs = dialogs.get();
        m_window->SetUserDialogs(std::move(dialogs));
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Opens a saved project of three topics ("One" with text, "Two" with
    // text, "Empty" without) and shows "One".
    void OpenProject()
    {
        const QString path = Path("Topics.fvt");
        {
            TTocTree tree;
            TProject project(tree, nullptr);
            const TFVTFont style0 = project.DefaultFont();
            const auto add = [&](const QString &caption, const QString &id,
                                 const QString &contextNb, bool withText) {
                auto topic = NewNode<TTopicNode>(caption);
                topic->SetTopicID(id);
                topic->SetContextNb(contextNb);
                topic->SetTopicTitle(caption + " title");
                topic->SetTopicWithText(withText);
                topic->SetContent(TextDocument(caption + " text", style0));
                // Each topic is appended under the first row, the project row, in call order.
                tree.AddChild(tree.FirstRow(), std::move(topic));
            };
            add("One", "TopicOne", "10", true);
            add("Two", "TopicTwo", "20", true);
            add("Empty", "TopicEmpty", "30", false);
            project.SaveAs(path);
        }
        m_window->OpenProjectFile(path);
        Show("One");
    }

    TTocRow *Row(const QString &caption) const
    {
        // Returns the first row in TOC order with this caption, or null; Topic dereferences the
        // result, so the caption must exist.
        return m_window->TocTree().IterateSubtree(
            nullptr, [&](TTocRow &row) { return row.Node()->Caption() == caption; });
    }
    TTopicNode &Topic(const QString &caption) const
    {
        return dynamic_cast<TTopicNode &>(*Row(caption)->Node());
    }
    void Show(const QString &caption) { m_window->TocPanel().FocusRow(Row(caption)); }
    Tframe_topiceditor &Frame() const
    {
        // A failed cast is marked by EXPECT but still dereferenced by the return.
        auto *frame =
            dynamic_cast<Tframe_topiceditor *>(m_window->Frame(TEditorFrame::TopicEditor));
        EXPECT_TRUE(frame);
        return *frame;
    }
    TRichEdit &Editor() const { return *Frame().Editor(); }
    QAction &EmptyTopic() const { return *Frame().Action("actnEmptyTopic"); }

    // Types Text into a line edit and leaves it, as a user does.
    static void TypeAndLeave(QLineEdit *edit, const QString &text)
    {
        // Selecting all first makes the typed text replace the old contents; editingFinished is
        // emitted by hand, since typing alone does not end the edit.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
    }

    // Declared first, so the working directory exists before the window is built and is torn down
    // last, after the window.
    TWorkingDirectoryScope m_scope{{}};
    QTemporaryDir m_dir;
    std::unique_ptr<Tform_main> m_window;
    TScriptedDialogs *m_dialogs = nullptr;
};
