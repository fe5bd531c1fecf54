// The hyperlink dialog ("Insert Hyperlink..."): where a link in a topic
// leads. The author picks one of four kinds of target: a topic of the project
// (and an anchor in it) from a view of the table of contents, a topic found
// by navigation, an internet or e-mail address, or a file. The dialog opens
// on the link's current target string and hands back the new one; it also
// changes the colours new links take.
#pragma once

#include "content/u_linklook.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeView;
class TEditorHost;
class TTocItemModel;
class TTocRow;

class Tform_hyperlink : public QDialog
{
    Q_OBJECT

public:
    // The kinds of target, in the order of their buttons and pages.
    enum TKind { lkTopic, lkNavigation, lkInternet, lkFile };
    // The navigation modes, in the order of their radio buttons.
    enum TMode { nmDefault, nmFirst, nmLast, nmParent, nmPrevious, nmNext };

    // Look: the colours of new links, which "Colors ..." changes.
    Tform_hyperlink(TEditorHost &host, THyperlinkLook &look, QWidget *parent = nullptr);
    ~Tform_hyperlink() override;

    // Runs the dialog on Target and Text. InsertNew: a new link text is
    // typed here; otherwise existing content (Text, or a picture when Text is
    // empty) becomes the link. On acceptance both are replaced by the
    // dialog's results; the empty target means no link.
    static bool Run(TEditorHost &host, THyperlinkLook &look, QWidget *parent, bool insertNew,
                    QString &target, QString &text);

    // Shows Target and Text as Run does, before the dialog is run.
    void Prepare(bool insertNew, const QString &target, const QString &text);
    // The results once the dialog was accepted.
    QString Target() const { return m_target; }
    QString Text() const { return m_text; }

    TKind Kind() const;
    void SelectKind(TKind kind);
    // The node the topic tree has selected; none without a selection.
    TTocRow *SelectedRow() const;
    void SelectRow(TTocRow *row);
    // The anchor menu's entries as shown, and the one chosen (0: the first).
    QStringList AnchorEntries() const;
    int ChosenAnchor() const { return m_chosenAnchor; }
    void ChooseAnchor(int entry);

    // OK: checks the selected kind's fields, and accepts with the new
    // target, or points a balloon at the field to correct.
    void bOKClick();
    // Asks, then accepts with no target.
    void bClearLinkClick();
    void bColorsClick();
    void bBrowseClick();
    void bHelpClick();

    QLineEdit *eText = nullptr;
    QToolButton *bKinds[4] = {};
    QTreeView *vstTopics = nullptr;
    QToolButton *bAnchors = nullptr;
    QRadioButton *rbNavigation[6] = {};
    QCheckBox *cbPreviousSibling = nullptr;
    QCheckBox *cbNextSibling = nullptr;
    QRadioButton *rbInternet = nullptr;
    QLineEdit *eURL = nullptr;
    QCheckBox *cbNewWindow = nullptr;
    QRadioButton *rbEmail = nullptr;
    QLineEdit *eEmail = nullptr;
    QLabel *lSubject = nullptr;
    QLineEdit *eSubject = nullptr;
    QLineEdit *eFilePath = nullptr;
    QPushButton *bBrowse = nullptr;
    QCheckBox *cbRelative = nullptr;
    QToolButton *bHelp = nullptr;
    QPushButton *bClearLink = nullptr;
    QPushButton *bColors = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;

private:
    QWidget *CreateKindColumn();
    QWidget *CreateTopicPage();
    QWidget *CreateNavigationPage();
    QWidget *CreateInternetPage();
    QWidget *CreateFilePage();
    QLayout *CreateButtonRow();

    // Lists the anchors of the selected topic in the anchor menu.
    void ListAnchors();
    void SetAnchorEntries(const QStringList &names);
    // The chosen kind's page takes the typing.
    void FocusKindField();
    void EnableNavigationSiblings();
    void EnableAddressFields();
    void ReadTarget(const QString &target);
    // The new target of the selected kind; empty, with a balloon shown,
    // when a field needs correcting.
    bool BuildTarget(QString &target);
    // Focuses Field with its text selected and points a balloon at it.
    void Refuse(QWidget *field, const QString &title, const QString &text);
    // The text a new link shows when none was typed: what it leads to.
    QString TextNamingTarget() const;

    TEditorHost &m_host;
    THyperlinkLook &m_look;
    QButtonGroup *m_kinds = nullptr;
    QButtonGroup *m_navigation = nullptr;
    QStackedWidget *m_pages = nullptr;
    TTocItemModel *m_topics = nullptr;
    QMenu *m_anchorMenu = nullptr;
    // The anchor menu's names; the first entry is "None" or the notice that
    // there are none.
    QStringList m_anchorEntries;
    int m_chosenAnchor = 0;
    bool m_insertNew = true;
    QString m_target;
    QString m_text;
};
