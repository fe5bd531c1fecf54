// The link editor: the frame shown for a table-of-contents entry that is an
// internet address. The author edits the address; "Test Hyperlink" opens it
// in the web browser. An address that is not a valid one (IsURL, "www." and
// "ftp://" addresses refused) is not stored, without a message: the field
// keeps showing it until another node is loaded.
#pragma once

#include "editors/fr_base.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TEditorHost;
class TTopicLink;

class Tframe_topiclink : public TBaseFrame
{
    Q_OBJECT

public:
    Tframe_topiclink(TEditorHost &host, QWidget *parent = nullptr);

    void LoadNode(TBaseNode *node, TTocTree *tree) override;
    void CommitChanges() override;

    QLineEdit *eURL = nullptr;
    QPushButton *bTestHyperlink = nullptr;
    // The link's caption above the address.
    QLabel *lCaption = nullptr;
    // What the last test did, in the status bar.
    QLabel *lStatus = nullptr;

private:
    TTopicLink *Link() const;
    // Opens the typed address in the user's web browser.
    void TestHyperlink();

    TEditorHost &m_host;
    QProgressBar *m_progress = nullptr;
};
