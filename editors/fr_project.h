// The project editor: the frame shown for the project's own row. Its
// "General" page edits the title, copyright, default topic, the default font
// of topic documents, the table of contents' font, the variables and the
// automatic context numbers; its "HTML" page edits how generated pages look
// on each level of the table of contents, with a sample page framed exactly
// as the exporters frame pages.
//
// The fields are read from the controls when the project commits the frame,
// each only when the author changed it since it was loaded, so a change made
// elsewhere meanwhile is not overwritten; the title is committed at once, so
// the tree shows it while it is typed. Fonts and levels change the project
// as soon as they are chosen.
#pragma once

#include "editors/fr_base.h"
#include "editors/u_pageareas.h"

#include <QString>

#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TColorButton;
class TEditorHost;
class TFVTFont;
class THTMLProperties;
class THTMLProperty;
class TProjectNode;
class TRichEdit;
class TTopicNode;

class Tframe_project : public TBaseFrame
{
    Q_OBJECT

public:
    Tframe_project(TEditorHost &host, QWidget *parent = nullptr);

    void LoadNode(TBaseNode *node, TTocTree *tree) override;
    void CommitChanges() override;
    void ReleaseNode() override;

    // The project node being edited; none for any other node.
    TProjectNode *ProjectNode() const { return m_projectNode; }
    // The level whose values the area controls show.
    THTMLProperty *EditedLevel() const { return m_level; }

    // The "General" and "HTML" pages.
    void ShowGeneralPage();
    void ShowHtmlPage();

    // The fonts' "Define..." and "Default" links.
    void DefineDefaultFont();
    void UseStandardDefaultFont();
    void DefineTocFont();
    void UseStandardTocFont();
    // Gives every topic document the font (only those whose text style 0
    // differs are rewritten), showing "Updating..." with a bar that moves
    // once per row of the table of contents.
    void ApplyDefaultFont(const TFVTFont &font);
    void ApplyTocFont(const TFVTFont &font);
    void DefineVariables();

    // The level commands.
    void AddCustomLevel();
    void RemoveSelectedLevel();
    // The header's and footer's "Text font ..." buttons.
    void DefineHeaderFont();
    void DefineFooterFont();
    // What a click on the areas box does.
    void SelectArea(TPageArea area);

    // The font of the editors' "Normal text" style.
    static TFVTFont NormalTextFont();

    // General page.
    QToolButton *bGeneral = nullptr;
    QToolButton *bHTML = nullptr;
    QLineEdit *eTitle = nullptr;
    QLineEdit *eCopyright = nullptr;
    QComboBox *cbTopicList = nullptr;
    QLineEdit *eFont = nullptr;
    QLineEdit *eTocFont = nullptr;
    QLineEdit *eVars = nullptr;
    QCheckBox *cbAutoGenerate = nullptr;
    QLabel *lDefineFont = nullptr;
    QLabel *lDefaultFont = nullptr;
    QLabel *lDefineTocFont = nullptr;
    QLabel *lDefaultTocFont = nullptr;
    QLabel *lDefineVars = nullptr;
    QWidget *pUpdating = nullptr;
    QProgressBar *pbUpdating = nullptr;

    // HTML page.
    TPageAreasBox *pbPreview = nullptr;
    QListWidget *lbLevels = nullptr;
    QAction *actnShowAddLevel = nullptr;
    QAction *actnAddLevel = nullptr;
    QAction *actnRemoveLevel = nullptr;
    QToolBar *tbAddLevel = nullptr;
    QSpinBox *seLevel = nullptr;
    QStackedWidget *pcAreas = nullptr;
    TColorButton *cbHeaderColor = nullptr;
    TColorButton *cbContentColor = nullptr;
    TColorButton *cbFooterColor = nullptr;
    QPushButton *bHeaderFont = nullptr;
    QPushButton *bFooterFont = nullptr;
    QCheckBox *cbShowHeader = nullptr;
    QCheckBox *cbShowFooter = nullptr;
    // A page of the edited level as the exporters would frame it.
    TRichEdit *reSamplePage = nullptr;

private:
    QWidget *CreateGeneralPage();
    QWidget *CreateHtmlPage();
    QWidget *CreateLevelsBox();
    QWidget *CreateAreaPages();
    TColorButton *NewColorButton(const char *name);

    void TitleChanged();
    // An edit of the copyright, default topic or "Auto generate".
    void FieldChanged();
    void FillTopicList();
    TTopicNode *SelectedTopic() const;
    void ShowFontDescriptions();
    void ShowVariablesSummary();
    // Runs the font dialog on Font; true when the author chose one.
    bool ChooseFont(TFVTFont &font);

    THTMLProperties *Levels() const;
    void FillLevels();
    // The list's selection moved: the shown values go into the level left,
    // the newly selected row's level is shown.
    void LevelRowChanged();
    void SwitchToRow(int row);
    void ShowLevel();
    void StoreLevel();
    // The area controls' values written into Level.
    void StoreControlsInto(THTMLProperty &level) const;
    void UpdateLevelCommands();
    void AreaControlChanged();
    void ShowSamplePage();

    // The fields as loaded or last committed.
    struct TFieldValues
    {
        QString caption, copyright, defaultTopicID;
        bool contextNbAutoGen = true;
    };

    TEditorHost &m_host;
    TProjectNode *m_projectNode = nullptr;
    TFieldValues m_stored;
    THTMLProperty *m_level = nullptr;
    bool m_loading = false;
    // The topics with text as (topic ID, node ID), sorted by topic ID.
    std::vector<std::pair<QString, QString>> m_topics;
    QStackedWidget *m_pages = nullptr;
};
