/*
 * Carries the general editing commands of a window's rich-text editors: cut and paste, character
 * and paragraph formats, lists, insertions, tables, hyperlinks and the editor's context menu. One
 * hidden instance sits as a direct child of each top-level window and is reached through Of.
 * SetActiveEditor points it at the editor the commands act on and listens to that editor's
 * signals. Every command runs through the action table's runner, which reports exceptions to the
 * user and then calls UpdateActions to recompute availability and check marks. Edits go through
 * EditCursor, which does nothing unless Editable() holds and writes the changed cursor back to the
 * editor.
 */
#include "editors/m_general.h"

#include "content/u_docclipboard.h"
#include "content/u_docstream.h"
#include "content/u_pictures.h"
#include "content/u_rvitems.h"
#include "content/u_textedits.h"
#include "editors/f_backgrounddialog.h"
#include "editors/f_findtext.h"
#include "editors/f_fontdialog.h"
#include "editors/f_hyperlink.h"
#include "editors/f_listdialog.h"
#include "editors/f_paragraphdialog.h"
#include "editors/f_pastespecial.h"
#include "editors/f_picturedialog.h"
#include "editors/f_symboldialog.h"
#include "editors/f_tabledialogs.h"
#include "editors/fr_base.h"
#include "editors/u_editimages.h"
#include "editors/u_editorhost.h"
#include "editors/u_richedit.h"
#include "editors/u_spell.h"
#include "editors/u_stylesheet.h"
#include "shell/u_actions.h"
#include "shell/u_dialogs.h"
#include "util/u_error.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Filters are label|pattern pairs joined by bars; InsertPicture passes them with filter index 1
// and bmp as the default suffix.
const char PictureFileTypes[] =
    "All pictures  (*.png;*.gif;*.jpg;*.jpeg;*.bmp)|*.png;*.gif;*.jpg;*.jpeg;*.bmp|PNG Image  "
    "(*.png)|*.png|Gif Image  (*.gif)|*.gif|JPEG Image  (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap  "
    "(*.bmp)|*.bmp";
// Same label|pattern layout as the picture filters. InsertFile picks HTML only by suffix and
// treats every other chosen file first as document data, then as plain text, so the last filter
// can bring in any file.
const char InsertFileTypes[] =
    "Text with automatic detection  (*.txt)|*.txt|HTML  (*.htm;*.html)|*.htm;*.html|Folivant "
    "topic  (*.fvtdoc)|*.fvtdoc|All Files  (*.*)|*.*";
// Past this size a file is not inserted into a topic.
constexpr qint64 LargestInsertedFile = 64 * 1024 * 1024;

// Reads a file for insertion, or throws EFolivantError naming the native path when the file cannot
// be opened or is larger than LargestInsertedFile (64 × 1024 × 1024 = 67,108,864 bytes). The size
// is checked after opening and before any byte is read. Both callers read before they touch the
// document, so a failure leaves the topic unchanged.
QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFolivantError(QStringLiteral("\"%1\" cannot be read: %2")
                                 .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    if (file.size() > LargestInsertedFile)
        throw EFolivantError(QStringLiteral("\"%1\" is too large to insert into a topic.")
                                 .arg(QDir::toNativeSeparators(fileName)));
    return file.readAll();
}

// Text bytes in the encoding their byte order mark names, else UTF-8 when
// they are valid UTF-8, else the system's 8-bit code page.
QString DecodeText(const QByteArray &bytes)
{
    // With no expected first character given, encodingForData goes only by a byte order mark;
    // empty or unmarked input falls through.
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        return decoder(bytes);
    }
    // Decoding the whole input once tells whether it is valid UTF-8. Empty input decodes to an
    // empty string without error and is returned here.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Only bytes that are not valid UTF-8 reach the system's local 8-bit encoding, and its result
    // is returned as it is.
    QStringDecoder latin(QStringDecoder::System);
    return latin(bytes);
}

// The format of the text of a link to Target: the link look over the
// format the text has.
QTextCharFormat LinkFormat(QTextCharFormat format, const THyperlinkLook &look, bool underline,
                           const QString &target)
{
    // The format is taken by value, so the caller's copy is untouched. The look goes on first and
    // underline after it, so the Underline argument decides underlining whatever the look holds.
    ApplyHyperlinkLook(format, look);
    format.setFontUnderline(underline);
    format.setAnchor(true);
    format.setAnchorHref(target);
    return format;
}

// An anchor with no target does not count as a link, so formats that carry only the anchor flag
// are ignored by the hyperlink commands.
bool IsLink(const QTextCharFormat &format)
{
    return format.isAnchor() && !format.anchorHref().isEmpty();
}

// Selects the whole link the cursor stands in (the run of characters with
// the same target) and returns its target; empty when it stands in none.
QString SelectLinkAtCursor(QTextCursor &cursor)
{
    // When the format SelectionCharFormat gives is no link, the cursor is left as it is and empty
    // is returned.
    const QTextCharFormat format = SelectionCharFormat(cursor);
    if (!IsLink(format))
        return {};
    const QString target = format.anchorHref();
    // An existing selection is kept as the user made it, even if it covers only part of the link.
    if (cursor.hasSelection())
        return target;
    const QTextBlock block = cursor.block();
    int from = cursor.position(), to = cursor.position();
    // One forward pass over the fragments of the caret's paragraph widens [from, to] by every
    // fragment with the same target that touches or overlaps the range grown so far. Example: a
    // caret at 14 in a fragment spanning 10–20 gives 10–20. A following fragment spanning 20–25
    // with the same target, say in bold, then grows the range to 10–25, because its start 20 is
    // not past to.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool linked = fragment.charFormat().anchorHref() == target;
        const int start = fragment.position(), end = fragment.position() + fragment.length();
        if (linked && end >= from && start <= to) {
            from = std::min(from, start);
            to = std::max(to, end);
        }
    }
    // The anchor goes to the link's start and the position to its end, so the cursor selects the
    // link and selectedText returns its text.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return target;
}

} // namespace

// The module is looked up as a direct child of the widget's top-level window, so every editor in
// one window shares one instance and its action states. When none exists, one is created with the
// window as parent, which then owns it; the returned reference lives as long as that window.
Tmod_General &Tmod_General::Of(TEditorHost &host, QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *module = window->findChild<Tmod_General *>(QString(), Qt::FindDirectChildrenOnly))
        return *module;
    return *new Tmod_General(host, window);
}

// A spell checker given by the caller is taken over. With none, a default TSpellChecker is made,
// so m_spell is not null after construction.
Tmod_General::Tmod_General(TEditorHost &host, QWidget *window, std::unique_ptr<TSpellChecker> spell)
    : QWidget(window), m_host(host),
      m_spell(spell ? std::move(spell) : std::make_unique<TSpellChecker>())
{
    setObjectName(QStringLiteral("mod_General"));
    // The module is a widget only so it can be a child of the window and hold actions; it is kept
    // hidden.
    hide();
    // Links start out in the colour of the tsJump1 text style. FollowLinkAtCaret and
    // InsertHyperlink later replace m_linkLook with the look of a link the caret meets.
    m_linkLook.Text = TextStyle(tsJump1).Format.foreground().color();
    // The hyperlink form is kept in a member and called from one place in InsertHyperlink. It
    // edits Target and Text in place, and a false result makes InsertHyperlink change nothing.
    m_hyperlinkForm = [this](QWidget *parent, bool insertNew, QString &target, QString &text) {
        return Tform_hyperlink::Run(m_host, m_linkLook, parent, insertNew, target, text);
    };
    // The actions must exist before UpdateActions runs, since it dereferences m_actions and looks
    // actions up by name.
    CreateActions();
    // Paste availability depends on the clipboard, so each clipboard change recomputes the action
    // states.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &Tmod_General::UpdateActions);
    UpdateActions();
}

Tmod_General::~Tmod_General() = default;

// Returns the actions attached to this widget as a QWidget, not a list kept by m_actions.
QList<QAction *> Tmod_General::Actions() const
{
    return QWidget::actions();
}

// Looks an action up by the name given in CreateActions. Callers such as UpdateActions dereference
// the result directly, so a name passed here must match one from CreateActions exactly.
QAction *Tmod_General::Action(const QString &name) const
{
    return m_actions->Action(name);
}

// Setting the current editor again returns at once, so its connections are not doubled.
void Tmod_General::SetActiveEditor(TRichEdit *editor)
{
    if (editor == m_activeEditor)
        return;
    // The old connections go first, so signals from the previous editor no longer reach the
    // actions.
    ForgetActiveEditor();
    m_activeEditor = editor;
    if (editor) {
        // Any change of caret, selection, format, undo or redo state, text or enabled state
        // refreshes three things, in this order: the link look, the action states and the
        // listeners of EditorStateChanged.
        const auto changed = [this] {
            FollowLinkAtCaret();
            UpdateActions();
            emit EditorStateChanged();
        };
        // Each connection is kept, so ForgetActiveEditor can drop exactly these and leave other
        // connections to the editor alone.
        m_editorConnections << connect(editor, &QTextEdit::cursorPositionChanged, this, changed)
                            << connect(editor, &QTextEdit::selectionChanged, this, changed)
                            << connect(editor, &QTextEdit::currentCharFormatChanged, this, changed)
                            << connect(editor, &QTextEdit::undoAvailable, this, changed)
                            << connect(editor, &QTextEdit::redoAvailable, this, changed)
                            << connect(editor, &QTextEdit::textChanged, this, changed)
                            << connect(editor, &TRichEdit::EnabledChanged, this, changed)
                            << connect(editor, &QObject::destroyed, this, [this] {
                                   // Half-way through its end the editor is no
                                   // TRichEdit any more: it is only let go of.
                                   ForgetActiveEditor();
                                   UpdateActions();
                                   emit EditorStateChanged();
                               });
    }
    // This also runs for a null editor. Availability then follows what each lambda gives with no
    // editor, and the check marks keep their last state, because UpdateActions returns right after
    // m_actions->Update().
    UpdateActions();
    emit EditorStateChanged();
}

// Disconnects the active editor's signals and clears the pointer. It doesn't touch the action
// states, so callers follow it with UpdateActions.
void Tmod_General::ForgetActiveEditor()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_editorConnections))
        disconnect(connection);
    m_editorConnections.clear();
    m_activeEditor.clear();
}

// The flag gates more than changes to the text: Copy, Select All, Find, Find Next and the
// nonprinting view also need it.
void Tmod_General::SetEditingAllowed(bool allowed)
{
    m_editingAllowed = allowed;
    UpdateActions();
}

// All four must hold: editing allowed, an editor, the editor enabled and the editor not read-only.
// A read-only editor still allows Copy, Select All, Find and Find Next, whose availability checks
// only the editor and m_editingAllowed.
bool Tmod_General::Editable() const
{
    return m_editingAllowed && m_activeEditor && m_activeEditor->isEnabled() &&
           !m_activeEditor->isReadOnly();
}

// Works on a copy of the editor's cursor and writes it back afterwards, so any selection the edit
// leaves becomes the editor's selection and the caret is scrolled into view. When Editable()
// fails, the edit is never called. Callers may capture locals by reference, because the edit runs
// before this returns.
void Tmod_General::EditCursor(const std::function<void(QTextCursor &)> &edit)
{
    if (!Editable())
        return;
    QTextCursor cursor = m_activeEditor->textCursor();
    edit(cursor);
    m_activeEditor->setTextCursor(cursor);
    m_activeEditor->ensureCursorVisible();
}

// --- The commands -------------------------------------------------------------

void Tmod_General::CreateActions()
{
    // Every command runs inside this wrapper. An exception derived from std::exception is shown to
    // the user in the window instead of leaving the slot. The action states are recomputed whether
    // the command finished or failed.
    m_actions = new TActionTable(this, [this](const std::function<void()> &command) {
        try {
            command();
        } catch (const std::exception &error) {
            m_host.UserDialogs().TellFailure(window(), error);
        }
        UpdateActions();
    });
    // With this context, Qt fires a shortcut only while focus is inside the widget the action is
    // added to, or inside one of that widget's children.
    constexpr auto InFrame = Qt::WidgetWithChildrenShortcut;
    const auto editable = [this] { return Editable(); };
    // Checks the selection without the editable tests. Copy therefore stays available in a
    // read-only or disabled editor, as long as editing is allowed and text is selected.
    const auto selected = [this] {
        return m_activeEditor && m_editingAllowed && m_activeEditor->textCursor().hasSelection();
    };
    const auto editableSelection = [this, selected] { return Editable() && selected(); };
    const auto inTable = [this] {
        return Editable() && m_activeEditor->textCursor().currentTable();
    };
    const auto image = [](TEditImage picture) { return EditImage(picture); };
    // Factories that turn one table edit, one set of border sides or one vertical alignment into a
    // command. The many table actions below then differ only in their argument.
    const auto table = [this](TTableEdit edit) {
        return [this, edit] { EditCursor([edit](QTextCursor &c) { EditTable(c, edit); }); };
    };
    // Borders get width 1 in the colour of the table's own border brush, and sides 0 is the No
    // Borders command. currentTable() is dereferenced without a test; these actions are offered
    // only while inTable holds.
    const auto borders = [this](int sides) {
        return [this, sides] {
            EditCursor([sides](QTextCursor &c) {
                SetCellBorders(c, sides, 1, c.currentTable()->format().borderBrush().color());
            });
        };
    };
    const auto cellAlign = [this](QTextCharFormat::VerticalAlignment alignment) {
        return [this, alignment] {
            EditCursor([alignment](QTextCursor &c) { SetCellVerticalAlignment(c, alignment); });
        };
    };

    // Edit
    m_actions->Add({
        {.name = "rvActionCut",
         .caption = QStringLiteral("Cu&t"),
         .hint = QStringLiteral("Cut|Removes the selection and puts it on the Clipboard"),
         .shortcut = QKeySequence::Cut,
         .icon = image(TEditImage::Cut),
         .available = editableSelection,
         .execute = [this] { m_activeEditor->cut(); },
         .context = InFrame},
        {.name = "rvActionCopy",
         .caption = QStringLiteral("&Copy"),
         .shortcut = QKeySequence::Copy,
         .icon = image(TEditImage::Copy),
         .available = selected,
         .execute = [this] { m_activeEditor->copy(); },
         .context = InFrame},
        {.name = "rvActionPaste",
         .caption = QStringLiteral("&Paste"),
         .shortcut = QKeySequence::Paste,
         .icon = image(TEditImage::Paste),
         .available = [this] { return Editable() && m_activeEditor->canPaste(); },
         .execute = [this] { m_activeEditor->paste(); },
         .context = InFrame},
        {.name = "rvActionPasteSpecial",
         .caption = QStringLiteral("Paste &Special..."),
         .icon = image(TEditImage::PasteSpecial),
         .available = [this] { return Editable() && m_activeEditor->canPaste(); },
         .execute = [this] { PasteSpecial(); },
         .context = InFrame},
        {.name = "rvActionUndo",
         .caption = QStringLiteral("&Undo"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
         .icon = image(TEditImage::Undo),
         .available =
             [this] { return Editable() && m_activeEditor->document()->isUndoAvailable(); },
         .execute = [this] { m_activeEditor->undo(); },
         .context = InFrame},
        {.name = "rvActionRedo",
         .caption = QStringLiteral("&Redo"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Y),
         .icon = image(TEditImage::Redo),
         .available =
             [this] { return Editable() && m_activeEditor->document()->isRedoAvailable(); },
         .execute = [this] { m_activeEditor->redo(); },
         .context = InFrame},
        {.name = "rvActionSelectAll",
         .caption = QStringLiteral("Select &All"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
         .icon = image(TEditImage::SelectAll),
         .available = [this] { return m_activeEditor && m_editingAllowed; },
         .execute =
             [this] {
                 // Focus returns to the editor and its viewport is repainted, so the new selection
                 // shows at once, also when the command came from a menu or toolbar.
                 m_activeEditor->selectAll();
                 m_activeEditor->setFocus();
                 m_activeEditor->viewport()->update();
             },
         .context = InFrame},
        {.name = "rvActionFind",
         .caption = QStringLiteral("&Find..."),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_F),
         .icon = image(TEditImage::Find),
         .available = [this] { return m_activeEditor && m_editingAllowed; },
         .execute = [this] { FindDialog(false); },
         .context = InFrame},
        {.name = "rvActionFindNext",
         .caption = QStringLiteral("Find &Next"),
         .shortcut = QKeySequence(Qt::Key_F3),
         .icon = image(TEditImage::FindNext),
         .available = [this] { return m_activeEditor && m_editingAllowed; },
         .execute = [this] { FindNext(); },
         .context = InFrame},
        {.name = "rvActionReplace",
         .caption = QStringLiteral("&Replace..."),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_H),
         .icon = image(TEditImage::Replace),
         .available = editable,
         .execute = [this] { FindDialog(true); },
         .context = InFrame},
        {.name = "rvActionCharCase",
         .caption = QStringLiteral("Character Case"),
         .hint = QStringLiteral("Change Case|Changes the case of the selected text"),
         .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F3),
         .icon = image(TEditImage::CharacterCase),
         .available = editableSelection,
         .execute = [this] { ChangeCase(); },
         .context = InFrame},
    });

    // Text
    m_actions->Add({
        {.name = "rvActionFonts",
         .caption = QStringLiteral("&Font..."),
         .hint = QStringLiteral("Font|Changes the font of the selected text"),
         .icon = image(TEditImage::Font),
         .available = editable,
         .execute = [this] { FontDialog(false); },
         .context = InFrame},
        {.name = "rvActionFontEx",
         .caption = QStringLiteral("&Font..."),
         .hint = QStringLiteral("Font|Changes the font, effects and colours of the selected text"),
         .icon = image(TEditImage::Font),
         .available = editable,
         .execute = [this] { FontDialog(true); },
         .context = InFrame},
        {.name = "rvActionFontBold",
         .caption = QStringLiteral("&Bold"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_B),
         .icon = image(TEditImage::Bold),
         .available = editable,
         .execute =
             [this] {
                 // Toggles on the selection's format. Any weight from Bold upward counts as bold
                 // and sets Normal on every format in the range; any lighter weight sets Bold.
                 // Example: a selection reporting weight 600 (DemiBold) becomes Bold, and one
                 // reporting 900 (Black) becomes Normal.
                 const bool bold =
                     SelectionCharFormat(m_activeEditor->textCursor()).fontWeight() >= QFont::Bold;
                 EditCursor([bold](QTextCursor &c) {
                     ConvertTextStyles(c, [bold](QTextCharFormat &f) {
                         f.setFontWeight(bold ? QFont::Normal : QFont::Bold);
                     });
                 });
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionFontItalic",
         .caption = QStringLiteral("&Italic"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_I),
         .icon = image(TEditImage::Italic),
         .available = editable,
         .execute =
             [this] {
                 // ToggleCharFlag reads the flag once from the selection and writes its opposite
                 // everywhere, so a mixed selection becomes uniform.
                 ToggleCharFlag(&QTextCharFormat::fontItalic, &QTextCharFormat::setFontItalic);
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionFontUnderline",
         .caption = QStringLiteral("&Underline"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_U),
         .icon = image(TEditImage::Underline),
         .available = editable,
         .execute =
             [this] {
                 ToggleCharFlag(&QTextCharFormat::fontUnderline,
                                &QTextCharFormat::setFontUnderline);
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionFontStrikeout",
         .caption = QStringLiteral("&Strike out"),
         .icon = image(TEditImage::StrikeOut),
         .available = editable,
         .execute =
             [this] {
                 ToggleCharFlag(&QTextCharFormat::fontStrikeOut,
                                &QTextCharFormat::setFontStrikeOut);
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionFontGrow",
         .caption = QStringLiteral("&Grow Font"),
         .icon = image(TEditImage::GrowFont),
         .available = editable,
         .execute = [this] { StepFontSize(true, false); },
         .context = InFrame},
        {.name = "rvActionFontShrink",
         .caption = QStringLiteral("S&hrink Font"),
         .icon = image(TEditImage::ShrinkFont),
         .available = editable,
         .execute = [this] { StepFontSize(false, false); },
         .context = InFrame},
        {.name = "rvActionFontGrowOnePoint",
         .caption = QStringLiteral("G&row Font By One Point"),
         .icon = image(TEditImage::GrowFontOne),
         .available = editable,
         .execute = [this] { StepFontSize(true, true); },
         .context = InFrame},
        {.name = "rvActionFontShrinkOnePoint",
         .caption = QStringLiteral("Shri&nk Font By One Point"),
         .icon = image(TEditImage::ShrinkFontOne),
         .available = editable,
         .execute = [this] { StepFontSize(false, true); },
         .context = InFrame},
        {.name = "rvActionFontAllCaps",
         .caption = QStringLiteral("&All Capitals"),
         .icon = image(TEditImage::AllCaps),
         .available = editable,
         .execute =
             [this] {
                 // Only AllUppercase counts as on. SmallCaps or any other capitalization turns
                 // into AllUppercase, and AllUppercase turns back into MixedCase.
                 const bool caps =
                     SelectionCharFormat(m_activeEditor->textCursor()).fontCapitalization() ==
                     QFont::AllUppercase;
                 EditCursor([caps](QTextCursor &c) {
                     ConvertTextStyles(c, [caps](QTextCharFormat &f) {
                         f.setFontCapitalization(caps ? QFont::MixedCase : QFont::AllUppercase);
                     });
                 });
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionFontOverline",
         .caption = QStringLiteral("&Overline"),
         .icon = image(TEditImage::Overline),
         .available = editable,
         .execute =
             [this] {
                 ToggleCharFlag(&QTextCharFormat::fontOverline, &QTextCharFormat::setFontOverline);
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionFontColor",
         .caption = QStringLiteral("Text &Color..."),
         .icon = image(TEditImage::TextColor),
         .available = editable,
         .execute =
             [this] {
                 // Starts from the selection's foreground. An invalid colour from the chooser
                 // changes nothing; a valid one goes to every format in the selection through
                 // ApplyColor.
                 const QColor color = ChooseColor(
                     SelectionCharFormat(m_activeEditor->textCursor()).foreground().color());
                 if (color.isValid())
                     ApplyColor(TColorTarget::Text, color);
             },
         .context = InFrame},
        {.name = "rvActionFontBackColor",
         .caption = QStringLiteral("Text Bac&kground Color..."),
         .icon = image(TEditImage::TextBackColor),
         .available = editable,
         .execute =
             [this] {
                 const QColor color = ChooseColor(
                     SelectionCharFormat(m_activeEditor->textCursor()).background().color());
                 if (color.isValid())
                     ApplyColor(TColorTarget::TextBackground, color);
             },
         .context = InFrame},
    });

    // Paragraph
    m_actions->Add({
        {.name = "rvActionParagraph",
         .caption = QStringLiteral("&Paragraph..."),
         .hint = QStringLiteral("Paragraph|Changes the paragraph attributes"),
         .icon = image(TEditImage::Paragraph),
         .available = editable,
         .execute = [this] { ParagraphDialog(); },
         .context = InFrame},
        {.name = "rvActionParaBorder",
         .caption = QStringLiteral("Paragraph &Borders and Background..."),
         .icon = image(TEditImage::ParagraphBorders),
         .available = editable,
         .execute = [this] { ParagraphBordersDialog(); },
         .context = InFrame},
        {.name = "rvActionWordWrap",
         .caption = QStringLiteral("&Word Wrap"),
         .icon = image(TEditImage::WordWrap),
         .available = editable,
         .execute =
             [this] {
                 // wraps holds the current state and is written as nonBreakableLines, which makes
                 // this a toggle. Wrapping paragraphs become non-wrapping and the other way round,
                 // on every paragraph in the selection.
                 const bool wraps = !m_activeEditor->textCursor().blockFormat().nonBreakableLines();
                 EditCursor([wraps](QTextCursor &c) {
                     ConvertParagraphStyles(
                         c, [wraps](QTextBlockFormat &f) { f.setNonBreakableLines(wraps); });
                 });
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionAlignLeft",
         .caption = QStringLiteral("Align &Left"),
         .icon = image(TEditImage::AlignLeft),
         .available = editable,
         .execute = [this] { SetAlignment(Qt::AlignLeft); },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionAlignCenter",
         .caption = QStringLiteral("Align &Center"),
         .icon = image(TEditImage::AlignCenter),
         .available = editable,
         .execute = [this] { SetAlignment(Qt::AlignHCenter); },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionAlignRight",
         .caption = QStringLiteral("Align &Right"),
         .icon = image(TEditImage::AlignRight),
         .available = editable,
         .execute = [this] { SetAlignment(Qt::AlignRight); },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionAlignJustify",
         .caption = QStringLiteral("&Justify"),
         .icon = image(TEditImage::AlignJustify),
         .available = editable,
         .execute = [this] { SetAlignment(Qt::AlignJustify); },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionIndentInc",
         .caption = QStringLiteral("&Increase Indent"),
         .icon = image(TEditImage::IndentIncrease),
         .available = editable,
         .execute = [this] { EditCursor([](QTextCursor &c) { ChangeIndent(c, true); }); },
         .context = InFrame},
        {.name = "rvActionIndentDec",
         .caption = QStringLiteral("&Decrease Indent"),
         .icon = image(TEditImage::IndentDecrease),
         .available = editable,
         .execute = [this] { EditCursor([](QTextCursor &c) { ChangeIndent(c, false); }); },
         .context = InFrame},
        {.name = "rvActionParaColor",
         .caption = QStringLiteral("Paragraph &Background Color..."),
         .icon = image(TEditImage::ParagraphColor),
         .available = editable,
         .execute =
             [this] {
                 const QColor color =
                     ChooseColor(m_activeEditor->textCursor().blockFormat().background().color());
                 if (color.isValid())
                     ApplyColor(TColorTarget::Paragraph, color);
             },
         .context = InFrame},
        {.name = "rvActionLineSpacing100",
         .caption = QStringLiteral("&Single Line Spacing"),
         .icon = image(TEditImage::LineSpacing1),
         .available = editable,
         .execute = [this] { SetLineSpacing(100); },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionLineSpacing150",
         .caption = QStringLiteral("1.5 Li&ne Spacing"),
         .icon = image(TEditImage::LineSpacing15),
         .available = editable,
         .execute = [this] { SetLineSpacing(150); },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionLineSpacing200",
         .caption = QStringLiteral("&Double Line Spacing"),
         .icon = image(TEditImage::LineSpacing2),
         .available = editable,
         .execute = [this] { SetLineSpacing(200); },
         .checkable = true,
         .context = InFrame},
    });

    // Lists
    m_actions->Add({
        {.name = "rvActionParaList",
         .caption = QStringLiteral("&Bullets and Numbering..."),
         .icon = image(TEditImage::BulletsNumbering),
         .available = editable,
         .execute = [this] { ListDialog(); },
         .context = InFrame},
        {.name = "rvActionParaBullets",
         .caption = QStringLiteral("&Bullets"),
         .icon = image(TEditImage::Bullets),
         .available = editable,
         .execute =
             [this] {
                 EditCursor([](QTextCursor &c) { ToggleList(c, QTextListFormat::ListDisc); });
             },
         .checkable = true,
         .context = InFrame},
        {.name = "rvActionParaNumbering",
         .caption = QStringLiteral("&Numbering"),
         .icon = image(TEditImage::Numbering),
         .available = editable,
         .execute =
             [this] {
                 EditCursor([](QTextCursor &c) { ToggleList(c, QTextListFormat::ListDecimal); });
             },
         .checkable = true,
         .context = InFrame},
    });

    // Insert
    m_actions->Add({
        {.name = "rvActionInsertFile",
         .caption = QStringLiteral("&File..."),
         .hint = QStringLiteral("Insert File..."),
         .icon = image(TEditImage::InsertFile),
         .available = editable,
         .execute = [this] { InsertFile(); },
         .context = InFrame},
        {.name = "rvActionInsertPicture",
         .caption = QStringLiteral("&Picture..."),
         .hint = QStringLiteral("Insert Picture|Inserts a picture"),
         .icon = image(TEditImage::InsertPicture),
         .available = editable,
         .execute = [this] { InsertPicture(); },
         .context = InFrame},
        {.name = "rvActionInsertHLine",
         .caption = QStringLiteral("&Horizontal Line"),
         .icon = image(TEditImage::HorizontalLine),
         .available = editable,
         .execute = [this] { EditCursor([](QTextCursor &c) { InsertHorizontalLine(c); }); },
         .context = InFrame},
        {.name = "rvActionInsertHyperlink",
         .caption = QStringLiteral("Hypertext &Link..."),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_L),
         .icon = image(TEditImage::Hyperlink),
         .available = editable,
         .execute = [this] { InsertHyperlink(); },
         .context = InFrame},
        {.name = "rvActionInsertSymbol",
         .caption = QStringLiteral("&Symbol..."),
         .icon = image(TEditImage::Symbol),
         .available = editable,
         .execute = [this] { InsertSymbol(); },
         .context = InFrame},
    });

    // Miscellaneous
    m_actions->Add({
        {.name = "rvActionColor",
         .caption = QStringLiteral("Background &Color..."),
         .icon = image(TEditImage::BackgroundColor),
         .available = editable,
         .execute = [this] { BackgroundColor(); },
         .context = InFrame},
        {.name = "rvActionBackground",
         .caption = QStringLiteral("&Background..."),
         .hint = QStringLiteral("Background|Changes the background of the document"),
         .icon = image(TEditImage::Background),
         .available = editable,
         .execute = [this] { BackgroundDialog(); },
         .context = InFrame},
        {.name = "rvActionFillColor",
         .caption = QStringLiteral("&Fill Color..."),
         .icon = image(TEditImage::FillColor),
         .available = editable,
         .execute = [this] { FillColor(); },
         .context = InFrame},
        {.name = "rvActionInsertPageBreak",
         .caption = QStringLiteral("&Insert Page Break"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Return),
         .icon = image(TEditImage::InsertPageBreak),
         .available = editable,
         .execute = [this] { EditCursor([](QTextCursor &c) { InsertPageBreak(c); }); },
         .context = InFrame},
        {.name = "rvActionRemovePageBreak",
         .caption = QStringLiteral("&Remove Page Break"),
         .icon = image(TEditImage::RemovePageBreak),
         .available = [this] { return Editable() && HasPageBreak(m_activeEditor->textCursor()); },
         .execute = [this] { EditCursor([](QTextCursor &c) { RemovePageBreak(c); }); },
         .context = InFrame},
        {.name = "rvActionItemProperties",
         .caption = QStringLiteral("Object &Properties..."),
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Return),
         .icon = image(TEditImage::ObjectProperties),
         .available =
             [this] {
                 // Offered on a table or on a picture. ObjectProperties tries the picture first,
                 // so a picture inside a table cell opens the picture dialog.
                 if (!Editable())
                     return false;
                 const QTextCursor cursor = m_activeEditor->textCursor();
                 return cursor.currentTable() || SelectionCharFormat(cursor).isImageFormat();
             },
         .execute = [this] { ObjectProperties(); },
         .context = InFrame},
        {.name = "rvActionShowSpecialCharacters",
         .caption = QStringLiteral("&Nonprinting Characters"),
         .icon = image(TEditImage::Nonprinting),
         .available = [this] { return m_activeEditor && m_editingAllowed; },
         .execute =
             [this] {
                 // The editor takes the action's checked state. UpdateActions then sets the check
                 // mark again from ShowNonprinting, so the two stay in step when another editor
                 // becomes active.
                 m_activeEditor->SetShowNonprinting(
                     Action(QStringLiteral("rvActionShowSpecialCharacters"))->isChecked());
             },
         .checkable = true,
         .context = InFrame},
    });

    // Table
    m_actions->Add({
        {.name = "rvActionInsertTable",
         .caption = QStringLiteral("&Insert Table..."),
         .icon = image(TEditImage::InsertTable),
         .available = [this] { return Editable() && CanNestDeeper(m_activeEditor->textCursor()); },
         .execute =
             [this] {
                 // This path clears the grid flag. InsertTable(rows, columns) later reads
                 // m_gridFlag, so the flag is true there only if it is set again before that call.
                 m_gridFlag = false;
                 InsertTableDialog();
             },
         .context = InFrame},
        {.name = "rvActionTableInsertRowsBelow",
         .caption = QStringLiteral("Insert Row &Below"),
         .icon = image(TEditImage::InsertRowBelow),
         .available = inTable,
         .execute = table(TTableEdit::InsertRowBelow),
         .context = InFrame},
        {.name = "rvActionTableInsertRowsAbove",
         .caption = QStringLiteral("Insert Row &Above"),
         .icon = image(TEditImage::InsertRowAbove),
         .available = inTable,
         .execute = table(TTableEdit::InsertRowAbove),
         .context = InFrame},
        {.name = "rvActionTableInsertColLeft",
         .caption = QStringLiteral("Insert Column &Left"),
         .icon = image(TEditImage::InsertColumnLeft),
         .available = inTable,
         .execute = table(TTableEdit::InsertColumnLeft),
         .context = InFrame},
        {.name = "rvActionTableInsertColRight",
         .caption = QStringLiteral("Insert Column &Right"),
         .icon = image(TEditImage::InsertColumnRight),
         .available = inTable,
         .execute = table(TTableEdit::InsertColumnRight),
         .context = InFrame},
        {.name = "rvActionTableDeleteRows",
         .caption = QStringLiteral("Delete R&ows"),
         .icon = image(TEditImage::DeleteRows),
         .available = inTable,
         .execute = table(TTableEdit::DeleteRows),
         .context = InFrame},
        {.name = "rvActionTableDeleteCols",
         .caption = QStringLiteral("Delete &Columns"),
         .icon = image(TEditImage::DeleteColumns),
         .available = inTable,
         .execute = table(TTableEdit::DeleteColumns),
         .context = InFrame},
        {.name = "rvActionTableDeleteTable",
         .caption = QStringLiteral("&Delete Table"),
         .icon = image(TEditImage::DeleteTable),
         .available = inTable,
         .execute = table(TTableEdit::DeleteTable),
         .context = InFrame},
        {.name = "rvActionTableMergeCells",
         .caption = QStringLiteral("&Merge Cells"),
         .icon = image(TEditImage::MergeCells),
         .available =
             [this] { return Editable() && m_activeEditor->textCursor().hasComplexSelection(); },
         .execute = table(TTableEdit::MergeCells),
         .context = InFrame},
        {.name = "rvActionTableSplitCells",
         .caption = QStringLiteral("&Split Cells..."),
         .icon = image(TEditImage::SplitCells),
         .available =
             [this] {
                 // Split is offered only on a merged cell, that is, one spanning more than one row
                 // or column.
                 if (!Editable())
                     return false;
                 const QTextCursor cursor = m_activeEditor->textCursor();
                 const QTextTable *table = cursor.currentTable();
                 if (!table)
                     return false;
                 const QTextTableCell cell = table->cellAt(cursor);
                 return cell.rowSpan() > 1 || cell.columnSpan() > 1;
             },
         .execute = [this] { SplitCellsDialog(); },
         .context = InFrame},
        {.name = "rvActionTableSelectTable",
         .caption = QStringLiteral("Select &Table"),
         .shortcut = QKeySequence(Qt::ALT | Qt::Key_Clear),
         .icon = image(TEditImage::SelectTable),
         .available = inTable,
         .execute = table(TTableEdit::SelectTable),
         .context = InFrame},
        {.name = "rvActionTableSelectRows",
         .caption = QStringLiteral("Select Ro&ws"),
         .icon = image(TEditImage::SelectRows),
         .available = inTable,
         .execute = table(TTableEdit::SelectRows),
         .context = InFrame},
        {.name = "rvActionTableSelectCols",
         .caption = QStringLiteral("Select Col&umns"),
         .icon = image(TEditImage::SelectColumns),
         .available = inTable,
         .execute = table(TTableEdit::SelectColumns),
         .context = InFrame},
        {.name = "rvActionTableSelectCell",
         .caption = QStringLiteral("Select C&ell"),
         .icon = image(TEditImage::SelectCell),
         .available = inTable,
         .execute = table(TTableEdit::SelectCell),
         .context = InFrame},
        {.name = "rvActionTableCellVAlignTop",
         .caption = QStringLiteral("Align Cell To The &Top"),
         .icon = image(TEditImage::CellTop),
         .available = inTable,
         .execute = cellAlign(QTextCharFormat::AlignTop),
         .context = InFrame},
        {.name = "rvActionTableCellVAlignMiddle",
         .caption = QStringLiteral("Align Cell To The &Middle"),
         .icon = image(TEditImage::CellMiddle),
         .available = inTable,
         .execute = cellAlign(QTextCharFormat::AlignMiddle),
         .context = InFrame},
        {.name = "rvActionTableCellVAlignBottom",
         .caption = QStringLiteral("Align Cell To The &Bottom"),
         .icon = image(TEditImage::CellBottom),
         .available = inTable,
         .execute = cellAlign(QTextCharFormat::AlignBottom),
         .context = InFrame},
        {.name = "rvActionTableCellVAlignDefault",
         .caption = QStringLiteral("&Default Cell Vertical Alignment"),
         .icon = image(TEditImage::CellDefault),
         .available = inTable,
         .execute = cellAlign(QTextCharFormat::AlignNormal),
         .context = InFrame},
        {.name = "rvActionTableCellLeftBorder",
         .caption = QStringLiteral("&Left Border"),
         .icon = image(TEditImage::BorderLeft),
         .available = inTable,
         .execute = borders(csLeft),
         .context = InFrame},
        {.name = "rvActionTableCellRightBorder",
         .caption = QStringLiteral("&Right Border"),
         .icon = image(TEditImage::BorderRight),
         .available = inTable,
         .execute = borders(csRight),
         .context = InFrame},
        {.name = "rvActionTableCellTopBorder",
         .caption = QStringLiteral("&Top Border"),
         .icon = image(TEditImage::BorderTop),
         .available = inTable,
         .execute = borders(csTop),
         .context = InFrame},
        {.name = "rvActionTableCellBottomBorder",
         .caption = QStringLiteral("&Bottom Border"),
         .icon = image(TEditImage::BorderBottom),
         .available = inTable,
         .execute = borders(csBottom),
         .context = InFrame},
        {.name = "rvActionTableCellAllBorders",
         .caption = QStringLiteral("&All Borders"),
         .icon = image(TEditImage::BorderAll),
         .available = inTable,
         .execute = borders(csAll),
         .context = InFrame},
        {.name = "rvActionTableCellNoBorders",
         .caption = QStringLiteral("&No Borders"),
         .icon = image(TEditImage::BorderNone),
         .available = inTable,
         .execute = borders(0),
         .context = InFrame},
        {.name = "rvActionTableProperties",
         .caption = QStringLiteral("Table &Properties..."),
         .icon = image(TEditImage::TableProperties),
         .available = inTable,
         .execute = [this] { TablePropertiesDialog(); },
         .context = InFrame},
        {.name = "rvActionTableGrid",
         .caption = QStringLiteral("Show &Grid Lines"),
         .icon = image(TEditImage::ShowGridLines),
         .execute =
             [this] {
                 // Grid lines belong to the active editor only; with no editor the check mark
                 // flips and nothing else changes. This action has no availability test of its
                 // own.
                 if (m_activeEditor)
                     m_activeEditor->SetShowGridLines(
                         Action(QStringLiteral("rvActionTableGrid"))->isChecked());
             },
         .checkable = true,
         .context = InFrame},
    });
    // Grid lines start shown. UpdateActions never resets this check mark, so it keeps the user's
    // last choice across editors.
    Action(QStringLiteral("rvActionTableGrid"))->setChecked(true);
}

void Tmod_General::UpdateActions()
{
    // Availability comes first, then the check marks. With no editor, the check marks keep their
    // last values.
    m_actions->Update();
    if (!m_activeEditor)
        return;
    const QTextCursor cursor = m_activeEditor->textCursor();
    const QTextCharFormat text = SelectionCharFormat(cursor);
    const QTextBlockFormat paragraph = cursor.blockFormat();
    const auto check = [this](const char *name, bool on) {
        Action(QString::fromLatin1(name))->setChecked(on);
    };
    check("rvActionFontBold", text.fontWeight() >= QFont::Bold);
    check("rvActionFontItalic", text.fontItalic());
    check("rvActionFontUnderline", text.fontUnderline());
    check("rvActionFontStrikeout", text.fontStrikeOut());
    check("rvActionFontOverline", text.fontOverline());
    check("rvActionFontAllCaps", text.fontCapitalization() == QFont::AllUppercase);
    // Only the horizontal bits count. Left is checked for Left, Leading, Absolute or no horizontal
    // flag at all, which is the default; Right is also checked for Trailing. Example: AlignHCenter
    // | AlignVCenter masks to AlignHCenter and checks only Center.
    const Qt::Alignment horizontal = paragraph.alignment() & Qt::AlignHorizontal_Mask;
    check("rvActionAlignLeft", horizontal == Qt::AlignLeft || horizontal == Qt::AlignLeading ||
                                   horizontal == Qt::AlignAbsolute || !horizontal);
    check("rvActionAlignCenter", horizontal == Qt::AlignHCenter);
    check("rvActionAlignRight", horizontal == Qt::AlignRight || horizontal == Qt::AlignTrailing);
    check("rvActionAlignJustify", horizontal == Qt::AlignJustify);
    check("rvActionWordWrap", !paragraph.nonBreakableLines());
    // Spacing is read as a percentage only for proportional heights. Single is checked for
    // SingleHeight or for proportional 100, matching what SetLineSpacing(100) writes. Example:
    // proportional 125, or any fixed or minimum height, checks none of the three.
    const bool proportional = paragraph.lineHeightType() == QTextBlockFormat::ProportionalHeight;
    const qreal spacing = proportional ? paragraph.lineHeight() : 100;
    const bool single = paragraph.lineHeightType() == QTextBlockFormat::SingleHeight ||
                        (proportional && spacing == 100);
    check("rvActionLineSpacing100", single);
    check("rvActionLineSpacing150", proportional && spacing == 150);
    check("rvActionLineSpacing200", proportional && spacing == 200);
    check("rvActionParaBullets", InList(cursor, QTextListFormat::ListDisc));
    check("rvActionParaNumbering", InList(cursor, QTextListFormat::ListDecimal));
    check("rvActionShowSpecialCharacters", m_activeEditor->ShowNonprinting());
}

// A getter and setter pair lets italic, underline, strike-out and overline share one toggle. on is
// read before the edit and captured by reference, which holds because EditCursor runs the edit at
// once.
void Tmod_General::ToggleCharFlag(bool (QTextCharFormat::*get)() const,
                                  void (QTextCharFormat::*set)(bool))
{
    const bool on = (SelectionCharFormat(m_activeEditor->textCursor()).*get)();
    EditCursor(
        [&](QTextCursor &c) { ConvertTextStyles(c, [&](QTextCharFormat &f) { (f.*set)(!on); }); });
}

void Tmod_General::SetAlignment(Qt::Alignment alignment)
{
    EditCursor([alignment](QTextCursor &c) {
        ConvertParagraphStyles(c, [alignment](QTextBlockFormat &f) { f.setAlignment(alignment); });
    });
}

// 100 % is stored as SingleHeight with height 0 rather than as proportional 100; other percentages
// are stored proportionally, e.g. 150 as ProportionalHeight 150. Both forms check the Single Line
// Spacing action.
void Tmod_General::SetLineSpacing(int percent)
{
    EditCursor([percent](QTextCursor &c) {
        ConvertParagraphStyles(c, [percent](QTextBlockFormat &f) {
            if (percent == 100)
                f.setLineHeight(0, QTextBlockFormat::SingleHeight);
            else
                f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        });
    });
}

// Formats without their own point size are stepped from the document's default font size, read
// once before the edit. Example: in a document whose default is 10 pt, a run with no size is
// stepped from 10 by SteppedFontSize and a run set to 14 pt from 14, each run on its own.
void Tmod_General::StepFontSize(bool grow, bool byOnePoint)
{
    const qreal defaultSize = m_activeEditor->document()->defaultFont().pointSizeF();
    EditCursor([=](QTextCursor &c) {
        ConvertTextStyles(c, [=](QTextCharFormat &f) {
            const qreal points =
                f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultSize;
            f.setFontPointSize(SteppedFontSize(points, grow, byOnePoint));
        });
    });
}

// Replaces the family list with this one family on every format of the selection.
void Tmod_General::ApplyFontFamily(const QString &family)
{
    EditCursor([&](QTextCursor &c) {
        ConvertTextStyles(c, [&](QTextCharFormat &f) { f.setFontFamilies({family}); });
    });
}

// Zero or negative sizes are ignored, so non-positive values passed by a caller change nothing.
void Tmod_General::ApplyFontSize(qreal points)
{
    if (points <= 0)
        return;
    EditCursor([&](QTextCursor &c) {
        ConvertTextStyles(c, [&](QTextCharFormat &f) { f.setFontPointSize(points); });
    });
}

// An invalid colour clears the property instead of setting it, so the text or paragraph goes back
// to having no colour of its own. The action commands pass only valid colours.
void Tmod_General::ApplyColor(TColorTarget target, const QColor &color)
{
    EditCursor([&](QTextCursor &c) {
        switch (target) {
        case TColorTarget::Text:
            ConvertTextStyles(c, [&](QTextCharFormat &f) {
                if (color.isValid())
                    f.setForeground(color);
                else
                    f.clearForeground();
            });
            break;
        case TColorTarget::TextBackground:
            ConvertTextStyles(c, [&](QTextCharFormat &f) {
                if (color.isValid())
                    f.setBackground(color);
                else
                    f.clearBackground();
            });
            break;
        case TColorTarget::Paragraph:
            ConvertParagraphStyles(c, [&](QTextBlockFormat &f) {
                if (color.isValid())
                    f.setBackground(color);
                else
                    f.clearBackground();
            });
            break;
        }
    });
}

// Asks the host's dialogs, with the window as parent; callers test isValid and change nothing on
// an invalid result.
QColor Tmod_General::ChooseColor(const QColor &initial)
{
    return m_host.UserDialogs().ChooseColor(window(), initial);
}

// --- Commands with a dialog -----------------------------------------------------

void Tmod_General::FontDialog(bool extended)
{
    // The dialog gets the selection's format and the document's default font. Only when it is
    // accepted are its values written into every format of the selection through
    // ConvertTextStyles. EditCursor checks Editable again after the modal run, so a state change
    // during the dialog discards the result.
    TFontDialog dialog(extended, m_host.UserDialogs(), window());
    dialog.Load(SelectionCharFormat(m_activeEditor->textCursor()),
                m_activeEditor->document()->defaultFont());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) {
        ConvertTextStyles(c, [&](QTextCharFormat &f) { dialog.Apply(f); });
    });
}

// Same load, run and apply order as FontDialog, applied to each paragraph format
// ConvertParagraphStyles visits.
void Tmod_General::ParagraphDialog()
{
    TParagraphDialog dialog(window());
    dialog.Load(m_activeEditor->textCursor().blockFormat());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) {
        ConvertParagraphStyles(c, [&](QTextBlockFormat &f) { dialog.Apply(f); });
    });
}

void Tmod_General::ParagraphBordersDialog()
{
    TParagraphBordersDialog dialog(m_host.UserDialogs(), window());
    dialog.Load(m_activeEditor->textCursor().blockFormat());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) {
        ConvertParagraphStyles(c, [&](QTextBlockFormat &f) { dialog.Apply(f); });
    });
}

// Outside a list the dialog gets no format (nullopt). On acceptance it applies itself to the
// cursor, so creating or changing the list is left to it.
void Tmod_General::ListDialog()
{
    TListDialog dialog(window());
    const QTextList *list = m_activeEditor->textCursor().currentList();
    dialog.Load(list ? std::optional<QTextListFormat>(list->format()) : std::nullopt);
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) { dialog.Apply(c); });
}

// An empty name means the dialog was cancelled. The file is read and size-checked before the edit,
// so a read failure is reported by the action wrapper and leaves the document as it was.
void Tmod_General::InsertFile()
{
    const QString fileName = m_host.UserDialogs().OpenFileName(
        window(), {QString::fromLatin1(InsertFileTypes), 1, QString()});
    if (fileName.isEmpty())
        return;
    const QByteArray bytes = ReadWholeFile(fileName);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    EditCursor([&](QTextCursor &c) {
        // HTML is chosen by suffix only. Its bytes are decoded with DecodeText (byte order mark,
        // else UTF-8, else the local code page) before fromHtml sees them as text, so a charset
        // the page declares plays no part in the decoding.
        if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
            c.insertFragment(QTextDocumentFragment::fromHtml(DecodeText(bytes)));
            return;
        }
        // Any other file is offered as the editor's own document data. When InsertDocumentMimeData
        // rejects it, the bytes are decoded and inserted as plain text instead.
        QMimeData data;
        data.setData(DocumentMimeType, bytes);
        if (!InsertDocumentMimeData(c, data))
            c.insertText(DecodeText(bytes));
    });
}

void Tmod_General::InsertPicture()
{
    const QString fileName = m_host.UserDialogs().OpenFileName(
        window(), {QString::fromLatin1(PictureFileTypes), 1, QStringLiteral("bmp")});
    if (fileName.isEmpty())
        return;
    const QByteArray bytes = ReadWholeFile(fileName);
    // The bytes must be a format PictureFormat recognizes before the document is touched. The
    // error names the native path and is shown by the action wrapper.
    if (PictureFormat(bytes).isEmpty())
        throw EFolivantError(QStringLiteral("\"%1\" is not a picture Folivant can show.")
                                 .arg(QDir::toNativeSeparators(fileName)));
    // The file's own suffix goes along with the bytes to the insertion.
    EditCursor([&](QTextCursor &c) { ::InsertPicture(c, bytes, QFileInfo(fileName).suffix()); });
}

void Tmod_General::InsertSymbol()
{
    // The dialog starts at the selection's font, with unset properties taken from the document's
    // default font by resolve. Each Insert the dialog emits goes in at once at the caret, so one
    // run can place several symbols; the dialog's result is ignored.
    TSymbolDialog dialog(SelectionCharFormat(m_activeEditor->textCursor())
                             .font()
                             .resolve(m_activeEditor->document()->defaultFont()),
                         window());
    connect(&dialog, &TSymbolDialog::Insert, this, [this](const QString &text) {
        EditCursor([&](QTextCursor &c) { c.insertText(text); });
    });
    m_host.UserDialogs().RunModal(dialog);
}

// Rows, columns and look come from the dialog. The last argument is false, the same value the grid
// flag holds after the Insert Table action.
void Tmod_General::InsertTableDialog()
{
    TInsertTableDialog dialog(window());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) {
        ::InsertTable(c, dialog.Rows(), dialog.Columns(), dialog.Look(), false);
    });
}

// Inserts with the default TTableLook and the grid flag as it stands at the call.
void Tmod_General::InsertTable(int rows, int columns)
{
    const bool fromGrid = m_gridFlag;
    EditCursor([&](QTextCursor &c) { ::InsertTable(c, rows, columns, TTableLook(), fromGrid); });
}

void Tmod_General::ObjectProperties()
{
    const QTextCursor cursor = m_activeEditor->textCursor();
    if (SelectionCharFormat(cursor).isImageFormat())
        PictureProperties(cursor.selectionStart());
    else if (cursor.currentTable())
        TablePropertiesDialog();
}

// Works on a one-character cursor at Position rather than on the caret, so the editor's selection
// is not moved. When the character there is no image, it returns at once. Example: Position 42
// selects 42–43 and reads the image format of that character.
void Tmod_General::PictureProperties(int position)
{
    QTextCursor picture(m_activeEditor->document());
    picture.setPosition(position);
    picture.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextImageFormat format = picture.charFormat().toImageFormat();
    if (!format.isValid())
        return;
    TPictureDialog dialog(window());
    // The picture's stored bytes are looked up in the document under the image format's name.
    dialog.Load(format, PictureBytes(*m_activeEditor->document(), format.name()));
    // Editable is checked again after the modal run, since editing may have been switched off
    // while the dialog was open.
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted || !Editable())
        return;
    QTextImageFormat changed = format;
    dialog.Apply(changed);
    // Only the picture's character format is replaced; its bytes in the document are not changed
    // here.
    picture.setCharFormat(changed);
}

void Tmod_General::TablePropertiesDialog()
{
    QTextTable *table = m_activeEditor->textCursor().currentTable();
    if (!table)
        return;
    TTablePropertiesDialog dialog(m_host.UserDialogs(), window());
    dialog.Load(table->format());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted || !Editable())
        return;
    // The table's format is read afresh after the dialog, and only what the dialog applies is
    // written over it.
    QTextTableFormat format = table->format();
    dialog.Apply(format);
    table->setFormat(format);
}

void Tmod_General::SplitCellsDialog()
{
    TSplitCellsDialog dialog(window());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) { SplitCell(c, dialog.Rows(), dialog.Columns()); });
}

// The document's background lives on the root frame's format. The document itself is passed to
// both Load and Apply.
void Tmod_General::BackgroundDialog()
{
    QTextFrame *root = m_activeEditor->document()->rootFrame();
    TBackgroundDialog dialog(m_host.UserDialogs(), window());
    dialog.Load(root->frameFormat(), *m_activeEditor->document());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted || !Editable())
        return;
    QTextFrameFormat format = root->frameFormat();
    dialog.Apply(format, *m_activeEditor->document());
    root->setFrameFormat(format);
}

void Tmod_General::BackgroundColor()
{
    QTextFrame *root = m_activeEditor->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // With no background set, white is offered, and a chosen colour becomes the root frame's
    // background brush. This path doesn't go through EditCursor, so the caret and selection stay
    // as they are.
    const QColor initial =
        format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : Qt::white;
    const QColor color = ChooseColor(initial);
    if (!color.isValid())
        return;
    format.setBackground(color);
    root->setFrameFormat(format);
}

void Tmod_General::FillColor()
{
    QTextCursor cursor = m_activeEditor->textCursor();
    QTextTable *table = nullptr;
    TCellRange range;
    // SelectedCells reports whether the cursor selects table cells and fills in Table and Range.
    // The top-left cell of the range gives the starting colour; otherwise the paragraph background
    // does, with white when that is unset.
    const bool cells = SelectedCells(cursor, table, range);
    const QColor initial =
        cells ? table->cellAt(range.Row, range.Column).format().background().color()
              : cursor.blockFormat().background().color();
    const QColor color = ChooseColor(initial.isValid() ? initial : QColor(Qt::white));
    if (!color.isValid())
        return;
    if (!cells) {
        ApplyColor(TColorTarget::Paragraph, color);
        return;
    }
    // All cells change inside one edit block, so one Undo removes the whole fill. Example: Row 1,
    // Column 0, Rows 2, Columns 3 paints the six cells of rows 1–2 and columns 0–2; a merged cell
    // met more than once is simply painted again.
    cursor.beginEditBlock();
    for (int row = range.Row; row < range.Row + range.Rows; ++row)
        for (int column = range.Column; column < range.Column + range.Columns; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            QTextCharFormat format = cell.format();
            format.setBackground(color);
            cell.setFormat(format);
        }
    cursor.endEditBlock();
}

void Tmod_General::PasteSpecial()
{
    // No clipboard data means nothing to offer. The dialog gets the data and, when accepted,
    // pastes the chosen form at the cursor.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    TPasteSpecialDialog dialog(*data, window());
    if (m_host.UserDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    EditCursor([&](QTextCursor &c) { dialog.Paste(c); });
}

void Tmod_General::FindDialog(bool replace)
{
    // One find dialog per module, parented to the window and reused while m_findDialog still holds
    // it; a null or other object there makes a new one.
    auto *dialog = qobject_cast<TFindTextDialog *>(m_findDialog.data());
    if (!dialog) {
        dialog = new TFindTextDialog(window());
        m_findDialog = dialog;
    }
    // Passes the current editor and whether to show the replace fields.
    dialog->Open(m_activeEditor, replace);
}

void Tmod_General::FindNext()
{
    auto *dialog = qobject_cast<TFindTextDialog *>(m_findDialog.data());
    // Find Next with no dialog yet, or when FindNextIn reports false, opens the plain find dialog
    // instead.
    if (!dialog || !dialog->FindNextIn(m_activeEditor))
        FindDialog(false);
}

void Tmod_General::ChangeCase()
{
    // Cycles through three cases: text with letters all in lower case becomes upper case, all
    // upper becomes title case, and anything else becomes lower. Example: "hello world" → "HELLO
    // WORLD" → "Hello World" → "hello world". Text without cased letters, such as "123", equals
    // its own lower case and is left alone.
    EditCursor([](QTextCursor &c) {
        const QString text = c.selectedText();
        // lower case → UPPER CASE → Title Case → lower case
        QString changed;
        if (text == text.toLower() && text != text.toUpper()) {
            changed = text.toUpper();
        } else if (text == text.toUpper() && text != text.toLower()) {
            changed = text.toLower();
            // A letter is capitalized when it comes first or follows a character that is neither
            // letter nor digit. Example: "HELLO-WORLD 2GO" becomes "Hello-World 2go", since the g
            // follows a digit.
            bool start = true;
            for (QChar &ch : changed) {
                if (start && ch.isLetter())
                    ch = ch.toUpper();
                start = !ch.isLetterOrNumber();
            }
        } else {
            changed = text.toLower();
        }
        // Nothing is written when the case already matches, so no empty undo step appears.
        if (changed == text)
            return;
        // Character by character, so each keeps its own format.
        const int start = c.selectionStart();
        c.beginEditBlock();
        // Only changed characters are rewritten, one at a time over a one-character selection,
        // each with its own format. Unchanged ones are skipped, including the paragraph separators
        // selectedText uses for block breaks.
        for (int i = 0; i < changed.size(); ++i) {
            if (changed[i] == text[i])
                continue;
            QTextCursor one(c.document());
            one.setPosition(start + i);
            one.setPosition(start + i + 1, QTextCursor::KeepAnchor);
            one.insertText(changed.mid(i, 1), one.charFormat());
        }
        c.endEditBlock();
        // The whole changed range is selected again, so running the command again continues the
        // cycle.
        c.setPosition(start);
        c.setPosition(start + int(changed.size()), QTextCursor::KeepAnchor);
    });
}

// --- Hyperlinks -----------------------------------------------------------------

void Tmod_General::FollowLinkAtCaret()
{
    // The caret's link look becomes the look for the next new link, so links inserted near one
    // match it. Text outside links leaves m_linkLook as it was.
    const QTextCharFormat format = m_activeEditor->textCursor().charFormat();
    if (IsLink(format))
        m_linkLook = HyperlinkLookOf(format);
}

void Tmod_General::InsertHyperlink()
{
    if (!Editable())
        return;
    // Pending changes of the frame in m_frameToCommit are committed before the document is read.
    if (m_frameToCommit)
        m_frameToCommit->CommitChanges();
    QTextCursor cursor = m_activeEditor->textCursor();
    const QTextCharFormat atCaret = SelectionCharFormat(cursor);
    // May widen the cursor to the whole link under the caret, so the command run inside a link
    // without a selection edits that link instead of inserting a new one.
    QString target = SelectLinkAtCursor(cursor);
    // A variable item alone carries its own link.
    const auto item = TRVfvtBaseItem::FromFormat(atCaret);
    // With no link found and a variable item at the caret, the item's own target is offered.
    if (target.isEmpty() && item && item->TypeNumber() == rvsVariableItem)
        target = atCaret.anchorHref();
    const bool inLink = IsLink(atCaret);
    if (inLink)
        m_linkLook = HyperlinkLookOf(atCaret);
    // New links are underlined; an existing link stays underlined only if it already is.
    const bool underline = !inLink || atCaret.fontUnderline();
    const bool insertNew = !cursor.hasSelection();
    // What the selection shows as text: pictures and items show none, a
    // variable item alone its name.
    QString text = cursor.selectedText()
                       .remove(QChar::ObjectReplacementCharacter)
                       .replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    // Example: a selection of "See", a picture, a paragraph break and "here" offers "See here". An
    // empty result with an item at the caret falls back to the item's text.
    if (text.isEmpty() && item)
        text = item->Text();
    // Cancelling the form changes nothing, and so does editing becoming impossible while the form
    // was open; otherwise the form's target and text are used.
    if (!m_hyperlinkForm(window(), insertNew, target, text) || !Editable())
        return;
    // One edit block, so the whole link change is one Undo step.
    cursor.beginEditBlock();
    if (insertNew) {
        // A new link needs both a target and a text; otherwise nothing is inserted, even though
        // the form was accepted.
        if (!target.isEmpty() && !text.isEmpty()) {
            const QTextCharFormat plain = cursor.charFormat();
            cursor.insertText(text, LinkFormat(plain, m_linkLook, underline, target));
            // What is typed next is no part of the link.
            cursor.insertText(QStringLiteral(" "), plain);
        }
    } else {
        ConvertTextStyles(cursor, [&](QTextCharFormat &f) {
            // Only plain text takes the link look; pictures and other objects just get the anchor
            // and target.
            const bool isText = !f.isImageFormat() && f.objectType() == QTextFormat::NoObject;
            if (!target.isEmpty()) {
                // Pictures and items keep their look.
                if (isText)
                    f = LinkFormat(f, m_linkLook, underline, target);
                f.setAnchor(true);
                f.setAnchorHref(target);
                return;
            }
            // Text that is no link any more no longer looks like one.
            if (isText && f.isAnchor()) {
                // With an empty target the selection stops being a link. Text that was an anchor
                // loses the link look and the underline, and every format loses its anchor flag
                // and target.
                ApplyHyperlinkLook(f, {});
                f.setFontUnderline(false);
            }
            f.setAnchor(false);
            f.clearProperty(QTextFormat::AnchorHref);
        });
    }
    cursor.endEditBlock();
    // Writing the cursor back shows the linked or unlinked range as the selection.
    m_activeEditor->setTextCursor(cursor);
}

// --- Context menu -----------------------------------------------------------------

QMenu *Tmod_General::CreatePopupMenu(TRichEdit *editor, const QPoint &position)
{
    // The editor the menu is for becomes active first, so availability and check marks of the
    // actions added below reflect that editor.
    SetActiveEditor(editor);
    // The menu is a child of the editor, so it is deleted with the editor at the latest.
    auto *menu = new QMenu(editor);
    // An empty name stands for a separator; any other name must match an action from
    // CreateActions.
    const auto add = [&](QMenu *into, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (!*name)
                into->addSeparator();
            else
                into->addAction(Action(QString::fromLatin1(name)));
        }
    };
    // The editor's spelling entries for Position go in first, before the edit commands.
    editor->AddSpellingEntries(*menu, position);
    add(menu, {"rvActionCut", "rvActionCopy", "rvActionPaste", ""});
    const QTextCursor cursor = editor->textCursor();
    // Object Properties is listed only for a picture, even though the action is also available in
    // a table; there the Table submenu offers Table Properties.
    if (SelectionCharFormat(cursor).isImageFormat())
        add(menu, {"rvActionItemProperties", ""});
    if (cursor.currentTable()) {
        QMenu *table = menu->addMenu(EditImage(TEditImage::InsertTable), QStringLiteral("Table"));
        add(table,
            {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow",
             "rvActionTableInsertColLeft", "rvActionTableInsertColRight", "",
             "rvActionTableDeleteRows", "rvActionTableDeleteCols", "rvActionTableDeleteTable", "",
             "rvActionTableMergeCells", "rvActionTableSplitCells", "", "rvActionTableSelectTable",
             "rvActionTableSelectRows", "rvActionTableSelectCols", "rvActionTableSelectCell", ""});
        QMenu *align = table->addMenu(QStringLiteral("Cell Vertical Alignment"));
        add(align, {"rvActionTableCellVAlignTop", "rvActionTableCellVAlignMiddle",
                    "rvActionTableCellVAlignBottom", "rvActionTableCellVAlignDefault"});
        QMenu *borders = table->addMenu(QStringLiteral("Cells borders"));
        add(borders, {"rvActionTableCellLeftBorder", "rvActionTableCellRightBorder",
                      "rvActionTableCellTopBorder", "rvActionTableCellBottomBorder",
                      "rvActionTableCellAllBorders", "rvActionTableCellNoBorders"});
        add(table, {"", "rvActionTableProperties"});
    }
    add(menu,
        {"rvActionFontEx", "rvActionParagraph", "rvActionParaList", "", "rvActionInsertHyperlink"});
    // The keyword action is added only when m_addToKeywords has been set.
    if (m_addToKeywords) {
        menu->addSeparator();
        menu->addAction(m_addToKeywords);
    }
    return menu;
}
