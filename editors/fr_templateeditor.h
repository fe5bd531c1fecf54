// The template editor: three rich-text editors stacked as a page is, header,
// content and footer, under the formatting bars the topic editor shares.
// What is typed here is kept nowhere; the frame is a place to try the
// editing commands on a page's three parts.
#pragma once

#include "editors/fr_base.h"

class QMainWindow;
class TEditorHost;
class TRichEdit;
class Tmod_General;

class Tframe_templateeditor : public TBaseFrame
{
    Q_OBJECT

public:
    Tframe_templateeditor(TEditorHost &host, QWidget *parent = nullptr);

    TRichEdit *rvHeader = nullptr;
    TRichEdit *rvContent = nullptr;
    TRichEdit *rvFooter = nullptr;

protected:
    // The editor that takes the focus becomes the one the commands act on.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A rich-text editor with the shared context menu.
    TRichEdit *AddEditor(const QString &name);
    // The bar above the footer or below the header, with its two items.
    QWidget *PartBar(const QString &caption);
    void CreateToolbars();

    Tmod_General &m_general;
    QMainWindow *m_bars = nullptr;
};
