#include "examples/quillpad_project.h"

#include "content/u_targets.h"
#include "examples/quillpad_pictures.h"
#include "examples/topic_writer.h"
#include "model/u_htmlproperties.h"
#include "model/u_keyword.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"

#include <map>
#include <memory>

namespace {

// The entries of the table of contents, in TOC order.
enum TEntry {
    // Project is 0 and stands for the project node itself; it has no row in Entries. Values rise
    // by one in declaration order, so Tags is 9 and AboutThisHelp is 15. Both Id and MakeNode's
    // context number are computed from these values, so inserting an entry in the middle changes
    // the IDs and numbers of every later one.
    Project,
    Welcome,
    GettingStarted,
    Installing,
    FirstNote,
    MainWindow,
    WorkingWithNotes,
    Formatting,
    Notebooks,
    Tags,
    Searching,
    Syncing,
    Shortcuts,
    Troubleshooting,
    WebSite,
    AboutThisHelp,
};

// Fixed node IDs, so that links, keywords and content members are the same
// every time the sample is made.
QString Id(TEntry entry)
{
    // arg writes the decimal value of entry padded to 12 digits with zeros into the last group.
    // For example, Tags (9) gives the fixed prefix followed by 000000000009 and the closing brace.
    // The same entry always yields the same string, which is how TopicLink, MakeNode, the keyword
    // topics and the default topic ID end up naming one node.
    return QStringLiteral("{6F1C2A40-3B7D-4E59-A0C8-%1}").arg(int(entry), 12, 10, QLatin1Char('0'));
}

// Link target to the node carrying entry's ID. When anchor is given, it must match the anchor
// argument of a Subheading on that page; each anchor used in this file (Editing, Navigation,
// Colours, Backups) is set on its target page.
QString TopicLink(TEntry entry, const QString &anchor = {})
{
    return TopicLinkTarget(Id(entry), anchor);
}

// Names of the two user variables. BuildQuillpadProject registers values under these same strings
// and the pages insert them with Variable, so both sides change together.
const QString Product = QStringLiteral("Product");
const QString Version = QStringLiteral("Version");
// Ends with a slash so that InstallingPage can append a page name directly.
const QString WebAddress = QStringLiteral("https://quillpad.example.com/");

// --- The topics ------------------------------------------------------------

QByteArray WelcomePage(const TFVTFont &style)
{
    // The welcome page links by TopicLink to Installing, FirstNote, MainWindow, Shortcuts and
    // Troubleshooting, and also to the outside web address. Title is inserted as a variable, but
    // it is not one of the two names BuildQuillpadProject registers.
    return TTopicWriter(style)
        .Picture(QStringLiteral("quillpad-logo.png"), QuillpadLogo())
        .Paragraph()
        .Text(QStringLiteral("Thank you for choosing "))
        .Variable(Product)
        .Text(QStringLiteral(" "))
        .Variable(Version)
        .Text(QStringLiteral(", the small, fast notebook for everything you want to keep: "
                             "meeting notes, recipes, book quotes and the ideas you have on the "
                             "bus. Notes are saved as you type, sorted into notebooks and tags, "
                             "and found again in a moment."))
        .Subheading(QStringLiteral("Where to start"))
        .Bullet()
        .Text(QStringLiteral("New here? "))
        .Link(QStringLiteral("Install Quillpad"), TopicLink(Installing))
        .Text(QStringLiteral(" and "))
        .Link(QStringLiteral("write your first note"), TopicLink(FirstNote))
        .Text(QStringLiteral("."))
        .Bullet()
        .Link(QStringLiteral("Get to know the window"), TopicLink(MainWindow))
        .Text(QStringLiteral(" and what each part of it is for."))
        .Bullet()
        .Text(QStringLiteral("Work faster with the "))
        .Link(QStringLiteral("keyboard shortcuts"), TopicLink(Shortcuts))
        .Text(QStringLiteral("."))
        .Bullet()
        .Text(QStringLiteral("Something not working? See "))
        .Link(QStringLiteral("Troubleshooting"), TopicLink(Troubleshooting))
        .Text(QStringLiteral("."))
        .Paragraph()
        .Text(QStringLiteral("News, tips and the latest version are on the "))
        .Link(QStringLiteral("Quillpad web site"), InternetTarget(WebAddress, true))
        .Text(QStringLiteral(", which opens in a new window."))
        .Paragraph()
        .Text(QStringLiteral("You are reading "))
        .Variable(QStringLiteral("Title"))
        .Text(QStringLiteral(". Use the table of contents on the left, or the Next button at "
                             "the top of each page to read it from start to finish."))
        .Content();
}

QByteArray InstallingPage(const TFVTFont &style)
{
    // Table takes the header row first, and that row's three cells set the column count for the
    // whole table. The three Step calls form one numbered list because only Text, Link and
    // Variable calls come between them.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Quillpad runs on Windows, macOS and Linux. Installing it takes "
                             "about a minute and needs no account."))
        .Subheading(QStringLiteral("System requirements"))
        .Table({
            {QStringLiteral("Component"), QStringLiteral("Minimum"), QStringLiteral("Recommended")},
            {QStringLiteral("Operating system"),
             QStringLiteral("Windows 10, macOS 12 or Ubuntu 22.04"),
             QStringLiteral("The latest version of your system")},
            {QStringLiteral("Memory"), QStringLiteral("2 GB"), QStringLiteral("4 GB or more")},
            {QStringLiteral("Disk space"), QStringLiteral("150 MB"),
             QStringLiteral("500 MB, for notes with many pictures")},
            {QStringLiteral("Screen"), QStringLiteral("1280 × 720"), QStringLiteral("1920 × 1080")},
        })
        .Subheading(QStringLiteral("Step by step"))
        .Step()
        .Text(QStringLiteral("Download the installer for your system from the "))
        .Link(QStringLiteral("download page"), InternetTarget(WebAddress + "download", true))
        .Text(QStringLiteral("."))
        .Step()
        .Text(QStringLiteral("Open the file you downloaded and follow the installer's steps. "
                             "The suggested settings suit most people."))
        .Step()
        .Text(QStringLiteral("Start "))
        .Variable(Product)
        .Text(QStringLiteral(" from the Start menu, the Launchpad or your desktop's "
                             "application menu."))
        .Paragraph()
        .Text(QStringLiteral("The release notes that come with the installer list what is new "
                             "in version "))
        .Variable(Version)
        .Text(QStringLiteral(": "))
        .Link(QStringLiteral("open the release notes"),
              FileLinkTarget(QStringLiteral("ReleaseNotes.txt"), true))
        .Text(QStringLiteral("."))
        .Paragraph()
        .Link(QStringLiteral("Next: Your first note"), NavigationTarget(TNavigation::Next, true))
        .Content();
}

QByteArray FirstNotePage(const TFVTFont &style)
{
    // The tip links to the Editing anchor on the Shortcuts page. The closing links name a
    // TNavigation direction rather than a topic, so no Id is involved.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("A note is a page of text with a title. It can hold lists, tables, "
                             "pictures and links, and it belongs to one notebook."))
        .Step()
        .Text(QStringLiteral("Click "))
        .Bold(QStringLiteral("New note"))
        .Text(QStringLiteral(" on the toolbar, or press "))
        .Bold(QStringLiteral("Ctrl+N"))
        .Text(QStringLiteral("."))
        .Step()
        .Text(QStringLiteral("Type a title. The first line of a note is its title: it is what "
                             "you see in the note list."))
        .Step()
        .Text(QStringLiteral("Press Enter and write. Format the text as you go, as "))
        .Link(QStringLiteral("Formatting text"), TopicLink(Formatting))
        .Text(QStringLiteral(" shows."))
        .Step()
        .Text(QStringLiteral("That is all: "))
        .Variable(Product)
        .Text(QStringLiteral(" saves every change as you type. There is no Save button."))
        .Paragraph()
        .Bold(QStringLiteral("Tip: "))
        .Text(QStringLiteral("every editing command has a shortcut. Learn a few and you will "
                             "rarely need the mouse: see the "))
        .Link(QStringLiteral("editing shortcuts"), TopicLink(Shortcuts, QStringLiteral("Editing")))
        .Text(QStringLiteral("."))
        .Paragraph()
        .Link(QStringLiteral("Previous: Installing Quillpad"),
              NavigationTarget(TNavigation::Previous, true))
        .Text(QStringLiteral("    "))
        .Link(QStringLiteral("Next: The Quillpad window"),
              NavigationTarget(TNavigation::Next, true))
        .Content();
}

QByteArray MainWindowPage(const TFVTFont &style)
{
    // The table's second column describes the colours in the picture that QuillpadWindowSketch
    // supplies, so the two have to be changed together.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("The window has four parts. The picture shows each of them in a "
                             "colour of its own."))
        .Picture(QStringLiteral("quillpad-window.png"), QuillpadWindowSketch())
        .Table({
            {QStringLiteral("Part"), QStringLiteral("In the picture"),
             QStringLiteral("What it is for")},
            {QStringLiteral("Toolbar"), QStringLiteral("the yellow band at the top"),
             QStringLiteral("New note, undo, formatting, and the search box on the right")},
            {QStringLiteral("Notebook list"), QStringLiteral("the blue column on the left"),
             QStringLiteral("Your notebooks: click one to see its notes")},
            {QStringLiteral("Note list"), QStringLiteral("the green column"),
             QStringLiteral("The notes of the chosen notebook, newest first; the selected "
                            "note is darker")},
            {QStringLiteral("Editor"), QStringLiteral("the white area on the right"),
             QStringLiteral("The selected note, ready to edit")},
        })
        .Paragraph()
        .Text(QStringLiteral("Notebooks are explained in "))
        .Link(QStringLiteral("Notebooks"), TopicLink(Notebooks))
        .Text(QStringLiteral(", the search box in "))
        .Link(QStringLiteral("Searching your notes"), TopicLink(Searching))
        .Text(QStringLiteral("."))
        .Paragraph()
        .Text(QStringLiteral("Drag the borders between the columns to make them wider or "
                             "narrower. To hide the notebook list, press "))
        .Bold(QStringLiteral("Ctrl+Shift+B"))
        .Text(QStringLiteral("; the other "))
        .Link(QStringLiteral("navigation shortcuts"),
              TopicLink(Shortcuts, QStringLiteral("Navigation")))
        .Text(QStringLiteral(" work in every part of the window."))
        .Paragraph()
        .Link(QStringLiteral("Previous: Your first note"),
              NavigationTarget(TNavigation::Previous, true))
        .Content();
}

QByteArray WorkingWithNotesPage(const TFVTFont &style)
{
    // Page of a chapter topic. It links to all four of its children in Entries and also to Tags,
    // which sits one level lower, under Notebooks.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Once you have a few notes, "))
        .Variable(Product)
        .Text(QStringLiteral(" helps you keep them in order and find them again. This chapter "
                             "covers:"))
        .Bullet()
        .Link(QStringLiteral("Formatting text"), TopicLink(Formatting))
        .Text(QStringLiteral(": headings, lists, checklists and more."))
        .Bullet()
        .Link(QStringLiteral("Notebooks"), TopicLink(Notebooks))
        .Text(QStringLiteral(" and "))
        .Link(QStringLiteral("tags"), TopicLink(Tags))
        .Text(QStringLiteral(": two ways to sort your notes."))
        .Bullet()
        .Link(QStringLiteral("Searching your notes"), TopicLink(Searching))
        .Text(QStringLiteral(": find any note by a word in it."))
        .Bullet()
        .Link(QStringLiteral("Syncing and backup"), TopicLink(Syncing))
        .Text(QStringLiteral(": your notes on every device, and safe."))
        .Paragraph()
        .Link(QStringLiteral("Start reading"), NavigationTarget(TNavigation::Next, false))
        .Content();
}

QByteArray FormattingPage(const TFVTFont &style)
{
    // Bold and Italic take only the words they format. The Text calls around them insert with a
    // plain format, so the emphasis does not carry over into the following text.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Select some text and choose a format on the toolbar, or use a "
                             "shortcut. Text can be "))
        .Bold(QStringLiteral("bold"))
        .Text(QStringLiteral(", "))
        .Italic(QStringLiteral("italic"))
        .Text(QStringLiteral(" or both; lines can become lists, and a note can hold tables and "
                             "pictures."))
        .Table({
            {QStringLiteral("Format"), QStringLiteral("Shortcut"),
             QStringLiteral("Or type at the start of a line")},
            {QStringLiteral("Heading"), QStringLiteral("Ctrl+1 to Ctrl+3"),
             QStringLiteral("# and a space")},
            {QStringLiteral("Bullet list"), QStringLiteral("Ctrl+Shift+8"),
             QStringLiteral("- and a space")},
            {QStringLiteral("Numbered list"), QStringLiteral("Ctrl+Shift+7"),
             QStringLiteral("1. and a space")},
            {QStringLiteral("Checklist"), QStringLiteral("Ctrl+Shift+9"),
             QStringLiteral("[ ] and a space")},
        })
        .Paragraph()
        .Text(QStringLiteral("The characters you type turn into the format as soon as you type "
                             "the space. Press "))
        .Bold(QStringLiteral("Ctrl+Z"))
        .Text(QStringLiteral(" right away to keep the characters instead."))
        .Paragraph()
        .Link(QStringLiteral("Up: Working with notes"),
              NavigationTarget(TNavigation::Parent, false))
        .Text(QStringLiteral("    "))
        .Link(QStringLiteral("Next: Notebooks"), NavigationTarget(TNavigation::Next, true))
        .Content();
}

QByteArray NotebooksPage(const TFVTFont &style)
{
    // The three Steps form one numbered list, and the Paragraph that follows them ends that list.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Every note lives in one notebook. Make a notebook for each part "
                             "of your life (Work, Home, Recipes) and switch between them in the "
                             "notebook list."))
        .Step()
        .Text(QStringLiteral("Click the "))
        .Bold(QStringLiteral("+"))
        .Text(QStringLiteral(" button at the bottom of the notebook list."))
        .Step()
        .Text(QStringLiteral("Type a name and press Enter."))
        .Step()
        .Text(QStringLiteral("Drag notes from the note list onto the notebook to move them."))
        .Paragraph()
        .Text(QStringLiteral("To move a note without the mouse, press "))
        .Bold(QStringLiteral("Ctrl+M"))
        .Text(QStringLiteral(" and type the first letters of the notebook's name."))
        .Paragraph()
        .Text(QStringLiteral("A note belongs to one notebook only, but it can carry many "))
        .Link(QStringLiteral("tags"), TopicLink(Tags))
        .Text(QStringLiteral("."))
        .Paragraph()
        .Link(QStringLiteral("Previous: Formatting text"),
              NavigationTarget(TNavigation::Previous, true))
        .Text(QStringLiteral("    "))
        .Link(QStringLiteral("Next: Searching your notes"),
              NavigationTarget(TNavigation::Next, true))
        .Content();
}

QByteArray TagsPage(const TFVTFont &style)
{
    // The second argument of Subheading sets the Colours anchor, which SearchingPage targets with
    // TopicLink(Tags, "Colours").
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Tags cut across notebooks: a recipe in your Home notebook and a "
                             "lunch order in Work can both carry the tag "))
        .Italic(QStringLiteral("food"))
        .Text(QStringLiteral("."))
        .Bullet()
        .Text(QStringLiteral("To tag a note, click "))
        .Bold(QStringLiteral("Add tag"))
        .Text(QStringLiteral(" below its title and type the tag."))
        .Bullet()
        .Text(QStringLiteral("Click a tag in any note to see all the notes that carry it."))
        .Bullet()
        .Text(QStringLiteral("Rename or delete a tag under "))
        .Bold(QStringLiteral("View > Tags"))
        .Text(QStringLiteral("; the change reaches every note."))
        .Subheading(QStringLiteral("Tag colours"), QStringLiteral("Colours"))
        .Paragraph()
        .Text(QStringLiteral("Give a tag a colour and its notes show a stripe of that colour "
                             "in the note list. Right-click the tag and choose "))
        .Bold(QStringLiteral("Colour"))
        .Text(QStringLiteral("; nine colours are available."))
        .Paragraph()
        .Link(QStringLiteral("Up: Notebooks"), NavigationTarget(TNavigation::Parent, false))
        .Content();
}

QByteArray SearchingPage(const TFVTFont &style)
{
    // Two-column table whose header row is Type and To find. The exact-phrase row escapes its
    // quotes so the cell shows them.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Type in the search box at the right of the toolbar, or press "))
        .Bold(QStringLiteral("Ctrl+F"))
        .Text(QStringLiteral(". The note list shows the matching notes as you type, the best "
                             "matches first."))
        .Table({
            {QStringLiteral("Type"), QStringLiteral("To find")},
            {QStringLiteral("pancakes"), QStringLiteral("notes with the word pancakes")},
            {QStringLiteral("\"cast iron\""), QStringLiteral("notes with the exact phrase")},
            {QStringLiteral("tag:food"), QStringLiteral("notes with the tag food")},
            {QStringLiteral("notebook:Work"), QStringLiteral("notes in the Work notebook")},
            {QStringLiteral("-draft"), QStringLiteral("notes without the word draft")},
        })
        .Paragraph()
        .Text(QStringLiteral("Combine them freely: "))
        .Bold(QStringLiteral("tag:food -draft"))
        .Text(QStringLiteral(" finds the finished notes tagged food. "
                             "Notes with a coloured tag are easy to spot in the results; "
                             "see "))
        .Link(QStringLiteral("tag colours"), TopicLink(Tags, QStringLiteral("Colours")))
        .Text(QStringLiteral("."))
        .Paragraph()
        .Link(QStringLiteral("Previous: Notebooks"), NavigationTarget(TNavigation::Previous, true))
        .Text(QStringLiteral("    "))
        .Link(QStringLiteral("Next: Syncing and backup"), NavigationTarget(TNavigation::Next, true))
        .Content();
}

QByteArray SyncingPage(const TFVTFont &style)
{
    // Sets the Backups anchor that TroubleshootingPage links to. Because a Paragraph comes before
    // the three Steps, they start a fresh numbered list at 1.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("With a free Quillpad account your notes sync between all your "
                             "computers and phones. Sign in with "))
        .Bold(QStringLiteral("File > Sync"))
        .Text(QStringLiteral("; changes travel within seconds when you are online and wait "
                             "safely when you are not."))
        .Subheading(QStringLiteral("Backups"), QStringLiteral("Backups"))
        .Paragraph()
        .Text(QStringLiteral("Once a day "))
        .Variable(Product)
        .Text(QStringLiteral(" writes a backup of all your notebooks into the Quillpad "
                             "folder of your documents, and keeps the last 30. To go back to "
                             "one:"))
        .Step()
        .Text(QStringLiteral("Choose "))
        .Bold(QStringLiteral("File > Restore from backup"))
        .Text(QStringLiteral("."))
        .Step()
        .Text(QStringLiteral("Pick the day you want to go back to."))
        .Step()
        .Text(QStringLiteral("Choose the notebooks to restore."))
        .Paragraph()
        .Bold(QStringLiteral("Note: "))
        .Text(QStringLiteral("restoring never deletes a note. When a note is both in the backup "
                             "and in your notebooks, you get both versions side by side."))
        .Paragraph()
        .Link(QStringLiteral("Previous: Searching your notes"),
              NavigationTarget(TNavigation::Previous, true))
        .Text(QStringLiteral("    "))
        .Link(QStringLiteral("Up: Working with notes"),
              NavigationTarget(TNavigation::Parent, false))
        .Content();
}

QByteArray ShortcutsPage(const TFVTFont &style)
{
    // Links to its own Editing and Navigation anchors, which the two Subheading calls below set.
    // FirstNotePage and MainWindowPage link to these same anchors.
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("Jump to: "))
        .Link(QStringLiteral("Editing"), TopicLink(Shortcuts, QStringLiteral("Editing")))
        .Text(QStringLiteral(" · "))
        .Link(QStringLiteral("Navigation"), TopicLink(Shortcuts, QStringLiteral("Navigation")))
        .Text(QStringLiteral(". On a Mac, use Cmd where this page says Ctrl."))
        .Subheading(QStringLiteral("Editing"), QStringLiteral("Editing"))
        .Table({
            {QStringLiteral("Keys"), QStringLiteral("Action")},
            {QStringLiteral("Ctrl+N"), QStringLiteral("New note")},
            {QStringLiteral("Ctrl+B, Ctrl+I"), QStringLiteral("Bold, italic")},
            {QStringLiteral("Ctrl+Z, Ctrl+Y"), QStringLiteral("Undo, redo")},
            {QStringLiteral("Ctrl+K"), QStringLiteral("Insert a link")},
            {QStringLiteral("Ctrl+Shift+V"), QStringLiteral("Paste as plain text")},
            {QStringLiteral("Ctrl+D"), QStringLiteral("Insert today's date")},
        })
        .Subheading(QStringLiteral("Navigation"), QStringLiteral("Navigation"))
        .Table({
            {QStringLiteral("Keys"), QStringLiteral("Action")},
            {QStringLiteral("Ctrl+F"), QStringLiteral("Search")},
            {QStringLiteral("Ctrl+M"), QStringLiteral("Move the note to another notebook")},
            {QStringLiteral("Ctrl+Shift+B"), QStringLiteral("Show or hide the notebook list")},
            {QStringLiteral("Ctrl+Tab"), QStringLiteral("Next note")},
            {QStringLiteral("Ctrl+Shift+Tab"), QStringLiteral("Previous note")},
            {QStringLiteral("F11"), QStringLiteral("Full screen")},
        })
        .Content();
}

QByteArray TroubleshootingPage(const TFVTFont &style)
{
    // One string serves as both the visible link text and the address passed to EmailTarget,
    // together with a fixed subject.
    const QString support = QStringLiteral("support@quillpad.example.com");
    return TTopicWriter(style)
        .Subheading(QStringLiteral("My notes do not show up on my other computer"))
        .Paragraph()
        .Text(QStringLiteral("Check that both computers are online and signed in to the same "
                             "account; the sync status is shown at the bottom of the notebook "
                             "list. More in "))
        .Link(QStringLiteral("Syncing and backup"), TopicLink(Syncing))
        .Text(QStringLiteral("."))
        .Subheading(QStringLiteral("I cannot find a note"))
        .Paragraph()
        .Text(QStringLiteral("Search all notebooks at once: choose "))
        .Bold(QStringLiteral("All notes"))
        .Text(QStringLiteral(" at the top of the notebook list and type a word you remember. "))
        .Link(QStringLiteral("Searching your notes"), TopicLink(Searching))
        .Text(QStringLiteral(" lists every way to search."))
        .Subheading(QStringLiteral("I deleted a note by mistake"))
        .Paragraph()
        .Text(QStringLiteral("Deleted notes wait in the Trash notebook for 30 days; drag the "
                             "note back to any notebook. After that, "))
        .Link(QStringLiteral("restore it from a backup"),
              TopicLink(Syncing, QStringLiteral("Backups")))
        .Text(QStringLiteral("."))
        .Subheading(QStringLiteral("Still stuck?"))
        .Paragraph()
        .Text(QStringLiteral("Write to us at "))
        .Link(support, EmailTarget(support, QStringLiteral("Question about Quillpad")))
        .Text(QStringLiteral(". Tell us what you did just before the problem, and which version "
                             "of "))
        .Variable(Product)
        .Text(QStringLiteral(" you have: this help is for version "))
        .Variable(Version)
        .Text(QStringLiteral("."))
        .Content();
}

QByteArray AboutThisHelpPage(const TFVTFont &style)
{
    return TTopicWriter(style)
        .Paragraph()
        .Text(QStringLiteral("This is "))
        .Variable(QStringLiteral("Title"))
        .Text(QStringLiteral(" for "))
        .Variable(Product)
        .Text(QStringLiteral(" "))
        .Variable(Version)
        .Text(QStringLiteral(", compiled in "))
        .Variable(QStringLiteral("Year - long"))
        .Text(QStringLiteral(". "))
        .Variable(QStringLiteral("Copyright"))
        .Paragraph()
        .Text(QStringLiteral("It was written with Folivant and is made from one project file, "
                             "examples/Quillpad.fvt. Open it in Folivant to see how each page "
                             "is made: the links, anchors, variables, keywords, pictures and "
                             "tables, and the page headers and footers."))
        .Subheading(QStringLiteral("Finding your way"))
        .Bullet()
        .Link(QStringLiteral("Start page"), NavigationTarget(TNavigation::Default, false))
        .Text(QStringLiteral(": the page this help opens with."))
        .Bullet()
        .Link(QStringLiteral("First page"), NavigationTarget(TNavigation::First, false))
        .Text(QStringLiteral(" and "))
        .Link(QStringLiteral("last page"), NavigationTarget(TNavigation::Last, false))
        .Text(QStringLiteral(" (this one)."))
        .Bullet()
        .Link(QStringLiteral("Previous page"), NavigationTarget(TNavigation::Previous, false))
        .Text(QStringLiteral(": the page before this one in the table of contents."))
        .Content();
}

// --- The tree --------------------------------------------------------------

struct TTocEntry
{
    // Key of the row; the node's ID and its context number are derived from it.
    TEntry entry;
    // Entry whose row this node is added under; Project means the top level. The parent's row must
    // come earlier in Entries.
    TEntry parent;
    // UTF-8 text shown in the TOC; it is also used as the topic title.
    const char *caption;
    // The topic's ID and its page; a topic without a page is an empty topic
    // that groups its children. Neither for the web link.
    const char *topicID;
    // Renders the topic body with the project's default font. It is null only for GettingStarted,
    // which makes MakeNode mark that topic as having no text.
    QByteArray (*page)(const TFVTFont &style);
    // Non-null only for WebSite. When set, MakeNode builds a link node and never reads topicID or
    // page.
    const char *url;
};

// Rows in TOC order. BuildTree appends each row as the last child of its parent, so siblings
// appear in the order they are listed here. The tree is three levels deep: Tags sits under
// Notebooks, which sits under WorkingWithNotes.
const TTocEntry Entries[] = {
    {Welcome, Project, "Welcome to Quillpad", "Welcome", WelcomePage, nullptr},
    {GettingStarted, Project, "Getting started", "GettingStarted", nullptr, nullptr},
    {Installing, GettingStarted, "Installing Quillpad", "Installing", InstallingPage, nullptr},
    {FirstNote, GettingStarted, "Your first note", "FirstNote", FirstNotePage, nullptr},
    {MainWindow, GettingStarted, "The Quillpad window", "MainWindow", MainWindowPage, nullptr},
    {WorkingWithNotes, Project, "Working with notes", "WorkingWithNotes", WorkingWithNotesPage,
     nullptr},
    {Formatting, WorkingWithNotes, "Formatting text", "Formatting", FormattingPage, nullptr},
    {Notebooks, WorkingWithNotes, "Notebooks", "Notebooks", NotebooksPage, nullptr},
    {Tags, Notebooks, "Tags", "Tags", TagsPage, nullptr},
    {Searching, WorkingWithNotes, "Searching your notes", "Searching", SearchingPage, nullptr},
    {Syncing, WorkingWithNotes, "Syncing and backup", "Syncing", SyncingPage, nullptr},
    {Shortcuts, Project, "Keyboard shortcuts", "Shortcuts", ShortcutsPage, nullptr},
    {Troubleshooting, Project, "Troubleshooting", "Troubleshooting", TroubleshootingPage, nullptr},
    {WebSite, Project, "Quillpad on the web", nullptr, nullptr, "https://quillpad.example.com/"},
    {AboutThisHelp, Project, "About this help", "AboutThisHelp", AboutThisHelpPage, nullptr},
};

// Turns one row into a node. Style is passed on to the page function, so the stored content uses
// the font the caller supplies.
std::unique_ptr<TBaseNode> MakeNode(const TTocEntry &entry, const TFVTFont &style)
{
    const QString caption = QString::fromUtf8(entry.caption);
    // Checked first because link rows have a null topicID, which the topic branch would read.
    if (entry.url) {
        // A link node gets only a caption, an ID and a URL: no content file, topic ID or page.
        auto link = NewNode<TTopicLink>(caption);
        link->SetID(Id(entry.entry));
        link->SetURL(QString::fromUtf8(entry.url));
        return link;
    }
    auto topic = NewNode<TTopicNode>(caption);
    topic->SetID(Id(entry.entry));
    // Content file name is the node ID plus .content, so each entry gets a file of its own.
    topic->SetContentFile(Id(entry.entry) + QStringLiteral(".content"));
    topic->SetTopicID(QString::fromUtf8(entry.topicID));
    topic->SetTopicTitle(caption);
    // Context number is ten times the enum value: Syncing (11) gets "110" and Welcome (1) gets
    // "10".
    topic->SetContextNb(QString::number(int(entry.entry) * 10));
    // False only for GettingStarted, the grouping topic, whose content is then never set.
    topic->SetTopicWithText(entry.page != nullptr);
    if (entry.page)
        topic->SetContent(entry.page(style));
    return topic;
}

void BuildTree(TProject &project)
{
    TTocTree &tree = project.Tree();
    // Project has no row in Entries, so it is seeded with the tree's first row and top-level rows
    // attach there. rows.at throws std::out_of_range when a row names a parent that has not been
    // added yet.
    std::map<TEntry, TTocRow *> rows{{Project, tree.FirstRow()}};
    for (const TTocEntry &entry : Entries)
        rows[entry.entry] =
            tree.AddChild(rows.at(entry.parent), MakeNode(entry, project.DefaultFont()));
}

// --- Project settings --------------------------------------------------------

TFVTFont Font(int points, TColor color, quint32 style = 0)
{
    // Builds an Arial font at the given point size. Style is a set of TFVTFont flags such as
    // fsBold, or 0 for plain.
    TFVTFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(points);
    font.SetColor(color);
    font.SetStyle(style);
    return font;
}

// Chapter pages (level 1) get a darker, larger header on a warm page; every
// deeper page the default look.
void SetPageProperties(THTMLProperties &properties)
{
    // The result of FindLevel is dereferenced without a check, so the properties must already hold
    // an entry for level -1.
    THTMLProperty &every = *properties.FindLevel(-1);
    every.SetHeaderBackColor(RGBToColor(52, 152, 186));
    every.HeaderFont().Assign(Font(14, clWhite, TFVTFont::fsBold));
    every.SetFooterBackColor(RGBToColor(236, 242, 245));
    every.FooterFont().Assign(Font(8, RGBToColor(96, 110, 120)));

    // Add(1) creates a separate entry for level 1. The footer font is therefore set again here,
    // with the same values as the level -1 entry.
    THTMLProperty &chapters = *properties.Add(1);
    chapters.SetBackgroundColor(RGBToColor(252, 251, 247));
    chapters.SetHeaderBackColor(RGBToColor(28, 70, 128));
    chapters.HeaderFont().Assign(Font(18, clWhite, TFVTFont::fsBold));
    chapters.SetFooterBackColor(RGBToColor(225, 233, 240));
    chapters.FooterFont().Assign(Font(8, RGBToColor(96, 110, 120)));
}

void SetKeywords(TKeywordIndex &index)
{
    TKeywordTree tree;
    // Appends one keyword row under parent, or under the root when parent is null, and lists the
    // ID of each topic. It returns the new row so sub-keywords can hang under it.
    const auto add = [&tree](TKeywordRow *parent, const char *keyword,
                             std::initializer_list<TEntry> topics) {
        TKeywordRec data{QString::fromUtf8(keyword), {}};
        for (TEntry topic : topics)
            data.Topics << Id(topic);
        return tree.AppendRow(parent ? parent : tree.Root(), data);
    };
    // Siblings in the order the keyword panel keeps them: by text, ignoring case.
    add(nullptr, "backup", {Syncing, Troubleshooting});
    add(nullptr, "e-mail support", {Troubleshooting});
    add(nullptr, "formatting", {Formatting});
    add(nullptr, "installing", {Installing});
    // A keyword may list several topics; this one points at both Shortcuts and FirstNote.
    add(nullptr, "keyboard shortcuts", {Shortcuts, FirstNote});
    add(nullptr, "notebooks", {Notebooks, MainWindow});
    // The row is kept so that creating, finding and restoring become its children; tags below is
    // kept for colours in the same way.
    TKeywordRow *notes = add(nullptr, "notes", {WorkingWithNotes});
    add(notes, "creating", {FirstNote});
    add(notes, "finding", {Searching});
    add(notes, "restoring", {Syncing});
    add(nullptr, "search", {Searching});
    add(nullptr, "sync", {Syncing, Troubleshooting});
    add(nullptr, "system requirements", {Installing});
    TKeywordRow *tags = add(nullptr, "tags", {Tags});
    add(tags, "colours", {Tags});
    add(nullptr, "window", {MainWindow});
    // tree is a local that is destroyed at return. StoreTree receives its address while it is
    // still alive, and afterwards SetKeywordTree is given nullptr.
    index.StoreTree(&tree);
    index.SetKeywordTree(nullptr);
}

} // namespace

void BuildQuillpadProject(TProject &project)
{
    // Both CHM and HTML export are switched on, each with a path below Output.
    project.SetDoExportChm(true);
    project.SetDoExportHtml(true);
    // Relative: the compile writes beside the project file.
    project.SetExportedFileChm(QStringLiteral("Output/Quillpad.chm"));
    project.SetExportedFileHtml(QStringLiteral("Output/html/index.htm"));

    TProjectNode &node = *project.ProjectNode();
    // The project node gets an ID from the same scheme as the entries. Project has no row in
    // Entries, so no entry node shares this ID.
    node.SetID(Id(Project));
    node.SetCaption(QStringLiteral("Quillpad Help"));
    node.SetCopyright(QStringLiteral("Copyright © Quillfeather Software. All rights "
                                     "reserved."));
    // Equals the ID MakeNode gives the Welcome row, since both come from Id(Welcome).
    node.SetDefaultTopicID(Id(Welcome));
    // Registers values for the two names that the pages insert with Variable.
    node.Variables()->Add(Product, QStringLiteral("Quillpad"));
    node.Variables()->Add(Version, QStringLiteral("2.4"));
    SetPageProperties(*node.HTMLProperties());
    SetKeywords(*node.KeywordIndex());
    // Runs last and renders every page's content with project.DefaultFont() as it stands at this
    // moment.
    BuildTree(project);
}

void SaveQuillpadProject(const QString &path)
{
    TTocTree tree;
    // The TTocTree is a local passed to the project's constructor; SaveAs is called while both
    // still exist.
    TProject project(tree, nullptr);
    BuildQuillpadProject(project);
    project.SaveAs(path);
}
