// Help-context constants: the three languages byte for byte, which topics
// give a constant, and what the user is told.
#include "export/u_exporters_code.h"
#include "tests/export_fixture.h"
#include "tests/file_helpers.h"

#include <gtest/gtest.h>

namespace {

// One message the exporter raised through its callback; the defaulted equality lets a whole list
// of messages be compared in one EXPECT_EQ.
struct TMessage
{
    QString title;
    QString text;
    TMessageIcon icon;
    bool operator==(const TMessage &) const = default;
};

// Lets gtest print a TMessage in failure output as "title: text"; the icon is left out of the
// printout.
void PrintTo(const TMessage &message, std::ostream *os)
{
    *os << message.title.toStdString() << ": " << message.text.toStdString();
}

// Fixture that runs the code exporter on the fixture's project and keeps every message it raises
// in m_messages, so a test can check both the written file and what the user is told.
class CodeExport : public TExportFixture
{
protected:
    // Runs the exporter of Kind into the output folder's file Name.
    bool Export(TExporterCode::TCodeKind kind, const QString &name)
    {
        // The callback appends instead of showing a box, so messages from several runs pile up
        // until the test clears m_messages.
        TExporterCode exporter(
            m_project, OutputPath(name),
            [this](const QString &title, const QString &text, TMessageIcon icon) {
                m_messages.push_back({title, text, icon});
            });
        exporter.SetCodeKind(kind);
        // The return value is what the tests take as success: true once the file is written, false
        // in the failure cases below.
        return exporter.Execute();
    }
    // A topic needs both a topic ID and a context number to give a constant, so this sets both;
    // passing an empty string for either makes a topic that gives none.
    TTocRow *AddNumbered(TTocRow *parent, const QString &topicID, const QString &contextNb,
                         bool withText = true)
    {
        TTocRow *row = AddTopic(parent, topicID, withText);
        Topic(row).SetTopicID(topicID);
        Topic(row).SetContextNb(contextNb);
        return row;
    }

    std::vector<TMessage> m_messages;
};

// The message expected when no topic qualifies; its title says Warning but its icon is
// Information.
const TMessage NoConstants{"Warning",
                           "No constants were generated: no topics with a valid context number "
                           "were found.",
                           TMessageIcon::Information};

// The same two topics go through each language in turn: lines are joined by CR LF and no line
// break follows the last one.
TEST_F(CodeExport, TheThreeLanguages)
{
    AddNumbered(ProjectRow(), "Intro", "10");
    AddNumbered(ProjectRow(), "Setup", "20");
    const struct
    {
        TExporterCode::TCodeKind kind;
        const char *file;
        QByteArray expected;
    } cases[] = {
        {TExporterCode::ckVisualBasic, "HelpIds.bas",
         "public const HELP_Intro as integer = 10\r\npublic const HELP_Setup as integer = 20"},
        {TExporterCode::ckCpp, "HelpIds.h",
         "const int HELP_Intro = 10;\r\nconst int HELP_Setup = 20;"},
        {TExporterCode::ckDelphi, "HelpIds.pas",
         "unit HelpIds;\r\n\r\ninterface\r\n\r\nconst\r\n  HELP_Intro = 10;\r\n"
         "  HELP_Setup = 20;\r\n\r\nimplementation\r\n\r\nend."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared on each pass so that only this run's message is compared.
        m_messages.clear();
        EXPECT_TRUE(Export(c.kind, c.file));
        EXPECT_EQ(ReadFile(OutputPath(c.file)), c.expected);
        EXPECT_EQ(m_messages, std::vector<TMessage>({{"Success",
                                                      "HTML Generation Successful. 2 constants "
                                                      "were exported.",
                                                      TMessageIcon::Information}}));
    }
}

// Only topics with both values give a constant, with text of their own or
// not, nested ones in order; values go in as they are.
TEST_F(CodeExport, WhichTopicsGiveAConstant)
{
    // The parent has no text of its own and still gives a constant, ahead of its nested topic; the
    // child with an empty ID and the one with an empty number give none, and "IDH_NAMED" is
    // written unchanged as the value.
    TTocRow *parent = AddNumbered(ProjectRow(), "NoText", "5", false);
    AddNumbered(parent, "Nested", "7");
    AddNumbered(parent, "", "8");
    AddNumbered(parent, "NoNumber", "");
    AddNumbered(ProjectRow(), "Named", "IDH_NAMED");
    // A link row is not a topic and gives no constant.
    AddLink(ProjectRow(), "Link", "http://example.com/");
    EXPECT_TRUE(Export(TExporterCode::ckCpp, "ids.h"));
    EXPECT_EQ(ReadFile(OutputPath("ids.h")),
              "const int HELP_NoText = 5;\r\nconst int HELP_Nested = 7;\r\n"
              "const int HELP_Named = IDH_NAMED;");
}

// Without constants the file is still written: empty, or the bare unit
// (named after the whole file name when it has no extension).
TEST_F(CodeExport, NoConstants)
{
    AddNumbered(ProjectRow(), "Topic", "");
    EXPECT_TRUE(Export(TExporterCode::ckVisualBasic, "ids.bas"));
    EXPECT_EQ(ReadFile(OutputPath("ids.bas")), "");
    // An empty read alone says nothing about whether the file was made, so its existence is
    // checked separately.
    EXPECT_TRUE(QFile::exists(OutputPath("ids.bas")));
    EXPECT_EQ(m_messages, std::vector<TMessage>({NoConstants}));

    // The unit is named after the file name without its folder; with no extension the whole name
    // "HelpUnit" is used.
    EXPECT_TRUE(Export(TExporterCode::ckDelphi, "sub/HelpUnit"));
    EXPECT_EQ(ReadFile(OutputPath("sub/HelpUnit")),
              "unit HelpUnit;\r\n\r\ninterface\r\n\r\nconst\r\n\r\nimplementation\r\n\r\nend.");
}

TEST_F(CodeExport, FailuresAreToldInAnErrorBox)
{
    AddNumbered(ProjectRow(), "Intro", "10");
    // A plain file named "blocked" keeps the exporter from making the folder "blocked", so Export
    // returns false and the error names that folder with a trailing separator, in native
    // separators.
    ASSERT_TRUE(WriteFile(OutputPath("blocked"), "a file where the folder should be"));
    EXPECT_FALSE(Export(TExporterCode::ckCpp, "blocked/ids.h"));
    EXPECT_EQ(m_messages,
              std::vector<TMessage>({{"Error",
                                      "Unable to create the export directory " +
                                          QDir::toNativeSeparators(OutputPath("blocked") + '/'),
                                      TMessageIcon::Error}}));

    m_messages.clear();
    // A folder with the output file's own name: there is no folder to make, but the file cannot be
    // written, which gives the generic error text instead.
    ASSERT_TRUE(QDir(OutputPath("")).mkpath("folder.h"));
    EXPECT_FALSE(Export(TExporterCode::ckCpp, "folder.h"));
    EXPECT_EQ(m_messages,
              std::vector<TMessage>(
                  {{"Error", "An error occured while generating the file", TMessageIcon::Error}}));
}

} // namespace
