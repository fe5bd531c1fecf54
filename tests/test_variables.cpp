// Project variables: the system list, user variables, name matching, values
// computed from the clock and the project node, and the XML form.
#include "qt_print.h"

#include "model/u_nodes.h"
#include "model/u_variables.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <sstream>

namespace {

// The thirteen names in the order Reset must give them, so a name's position is its index in
// Items: "Date" is 1 and "Title" is 10, as later tests rely on.
const QStringList SystemNames = {"Copyright", "Date",         "Date - long", "Day",  "Day - long",
                                 "Month",     "Month - long", "Now",         "Time", "Time - long",
                                 "Title",     "Year",         "Year - long"};

// Each test gets a fresh project node. The vars reference points into that node's variables, so it
// must be declared after project: members are initialised in declaration order.
struct Fixture
{
    std::unique_ptr<TProjectNode> project = NewNode<TProjectNode>();
    TFVTVariables &vars = *project->Variables();

    QString Read(const QString &name) const
    {
        // Prefilled so that a test can tell a failed lookup apart, because ReadValue leaves the
        // argument unchanged when no name matches.
        QString value = "<none>";
        vars.ReadValue(name, value);
        return value;
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < vars.Count(); ++i)
            names << vars.Items(i)->Name();
        return names;
    }
    void StopClockAt(const QDateTime &moment)
    {
        // The moment is captured by value, so every clock-based read returns the same instant
        // until the clock is replaced.
        vars.SetClock([moment] { return moment; });
    }
};

// Saves the variables under a project node element of a new document.
pugi::xml_node SaveUnderProjectNode(const TFVTVariables &vars, pugi::xml_document &doc)
{
    // The element path RootElement/TProjectNode is the one RoundTrip walks back down when it
    // reloads.
    pugi::xml_node node = doc.append_child("RootElement").append_child("TProjectNode");
    vars.SaveToXML(doc, node, TPropFormat::Attr);
    return node;
}

pugi::xml_document Parse(const char *xml)
{
    pugi::xml_document doc;
    // EXPECT rather than ASSERT, because this helper returns a value; a parse failure marks the
    // test and the empty document is still returned.
    EXPECT_TRUE(doc.load_string(xml));
    return doc;
}

} // namespace

TEST(Variables, ResetGivesTheThirteenSystemVariablesInOrder)
{
    Fixture f;
    f.vars.Add("Mine", "x");
    // Reset drops the user variable added above too, leaving only the system list.
    f.vars.Reset();
    EXPECT_EQ(f.Names(), SystemNames);
    for (int i = 0; i < f.vars.Count(); ++i) {
        EXPECT_TRUE(f.vars.Items(i)->IsSystem());
        EXPECT_EQ(f.vars.Items(i)->Owner(), &f.vars);
    }
    // An index past either end, 13 or -1, gives null rather than failing.
    EXPECT_EQ(f.vars.Items(13), nullptr);
    EXPECT_EQ(f.vars.Items(-1), nullptr);
}

TEST(Variables, DateAndTimeValuesComeFromTheClock)
{
    Fixture f;
    // 5 March 2024 is a Tuesday, and QLocale numbers Monday as 1, so the long day name is
    // standaloneDayName(2); the short year is the last two digits, "24".
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC);
    f.StopClockAt(moment);
    // Names and date formats come from the system locale, so the test holds under any locale.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(f.Read("Day"), "05");
    EXPECT_EQ(f.Read("Month"), "03");
    EXPECT_EQ(f.Read("Year"), "24");
    EXPECT_EQ(f.Read("Year - long"), "2024");
    EXPECT_EQ(f.Read("Month - long"), locale.standaloneMonthName(3));
    EXPECT_EQ(f.Read("Day - long"), locale.standaloneDayName(2)); // a Tuesday
    EXPECT_EQ(f.Read("Date"), locale.toString(moment.date(), QLocale::ShortFormat));
    EXPECT_EQ(f.Read("Date - long"), locale.toString(moment.date(), QLocale::LongFormat));

    // The long time shows the seconds but no time zone.
    const QString timeLong = f.Read("Time - long");
    // Only the minute and second digits are checked, because the order and separators of a long
    // time depend on the locale.
    EXPECT_TRUE(timeLong.contains("08") && timeLong.contains("09")) << timeLong.toStdString();
    EXPECT_FALSE(timeLong.contains("UTC")) << timeLong.toStdString();
    EXPECT_EQ(timeLong, timeLong.trimmed());
    // "Now" is the short date, one space, then the long time.
    EXPECT_EQ(f.Read("Now"), f.Read("Date") + " " + timeLong);
    EXPECT_FALSE(f.Read("Time").isEmpty());

    // At exactly midnight "Now" drops the time; a single millisecond later the time is appended
    // again.
    f.StopClockAt(QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(f.Read("Now"), f.Read("Date")) << "at exactly midnight the date alone";
    f.StopClockAt(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0, 1), Qt::UTC));
    EXPECT_NE(f.Read("Now"), f.Read("Date"));
}

TEST(Variables, TitleAndCopyrightFollowTheProjectNode)
{
    Fixture f;
    f.project->SetCaption("My Help");
    f.project->SetCopyright("© Me");
    EXPECT_EQ(f.Read("Title"), "My Help");
    EXPECT_EQ(f.Read("copyright"), "© Me");
    f.project->SetCaption("Renamed");
    EXPECT_EQ(f.Read("TITLE"), "Renamed");
}

TEST(Variables, SystemNamesCannotBeAddedOrRemoved)
{
    Fixture f;
    // The clock is fixed so that "today" cannot change between the two reads.
    f.StopClockAt(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    const QString today = f.Read("Date");
    // Adding is refused for a system name in any case, but writing is accepted: the value lands in
    // item 1 (Date) while reading still computes from the clock.
    EXPECT_FALSE(f.vars.Add("date", "x"));
    EXPECT_TRUE(f.vars.WriteValue("DATE", "x"));
    EXPECT_EQ(f.Read("Date"), today) << "a system variable keeps showing its own value";
    EXPECT_EQ(f.vars.Items(1)->ValueText(), "x") << "the written value is kept";

    // Removing a system name fails, and the count stays at the thirteen system variables.
    EXPECT_FALSE(f.vars.Remove("Title"));
    EXPECT_TRUE(f.vars.Exists("title"));
    EXPECT_EQ(f.vars.Count(), 13);
}

TEST(Variables, UserVariables)
{
    Fixture f;
    EXPECT_TRUE(f.vars.Add("Product", "Folivant"));
    // A second add with the same name in another case is rejected; accepted user variables are
    // appended after index 12.
    EXPECT_FALSE(f.vars.Add("PRODUCT", "other"));
    EXPECT_TRUE(f.vars.Add("Version", "1.0"));
    EXPECT_EQ(f.Names().mid(13), QStringList({"Product", "Version"}));
    EXPECT_FALSE(f.vars.Items(13)->IsSystem());
    EXPECT_EQ(f.Read("product"), "Folivant");

    EXPECT_TRUE(f.vars.WriteValue("version", "2.0"));
    EXPECT_EQ(f.Read("Version"), "2.0");
    // Writing to a name that matches nothing returns false.
    EXPECT_FALSE(f.vars.WriteValue("Missing", "x"));
    EXPECT_EQ(f.Read("Missing"), "<none>") << "ReadValue leaves the value alone";

    EXPECT_TRUE(f.vars.Remove("PRODUCT"));
    // Removal matches case-insensitively, so the second call finds nothing left.
    EXPECT_FALSE(f.vars.Remove("Product"));
    EXPECT_EQ(f.Names().mid(13), QStringList({"Version"}));
}

// Only a-z are upper-cased before comparing. "GRößE" matches because ö and ß are left as they are;
// "GRÖßE" does not, since Ö and ö stay distinct; "Grösse" does not, since ß is never equated with
// "ss".
TEST(Variables, NamesCompareAfterAsciiUpperCasingOnly)
{
    Fixture f;
    f.vars.Add("Größe", "big");
    const struct
    {
        const char *name;
        bool exists;
    } cases[] = {{"GRößE", true}, {"größe", true}, {"GRÖßE", false}, {"Grösse", false}};
    for (const auto &c : cases)
        EXPECT_EQ(f.vars.Exists(QString::fromUtf8(c.name)), c.exists) << c.name;
}

TEST(Variables, AssignTakesTheCurrentValue)
{
    Fixture f;
    f.project->SetCaption("Title now");
    // A variable with no owner. Assign from item 10 (Title) copies the name, the system flag and
    // the value computed at that moment.
    TFVTVariable copy(nullptr);
    copy.Assign(*f.vars.Items(10));
    EXPECT_EQ(copy.Name(), "Title");
    EXPECT_TRUE(copy.IsSystem());
    EXPECT_EQ(copy.GetValue(), "Title now");
    f.project->SetCaption("changed");
    EXPECT_EQ(copy.GetValue(), "Title now") << "a copy holds the value, it does not compute it";
}

TEST(Variables, SavesUserVariablesOnly)
{
    Fixture f;
    // The nameless variable is not written, an empty value omits the Value attribute, and pugixml
    // escapes the ampersand.
    f.vars.Add("Product", "Folivant & Co");
    f.vars.Add("", "");
    f.vars.Add("NoValue", "");
    pugi::xml_document doc;
    const pugi::xml_node node = SaveUnderProjectNode(f.vars, doc);
    std::ostringstream out;
    // format_raw writes no indentation or line breaks, so the whole element compares as one
    // string.
    node.print(out, "", pugi::format_raw);
    EXPECT_EQ(out.str(), "<TProjectNode><TFVTVariables><VariableList>"
                         "<TFVTVariable Name=\"Product\" Value=\"Folivant &amp; Co\"/>"
                         "<TFVTVariable Name=\"NoValue\"/>"
                         "</VariableList></TFVTVariables></TProjectNode>");
}

TEST(Variables, LoadsEveryElementOfTheListAsItStands)
{
    // Every element child of VariableList is loaded whatever its tag: duplicate names are kept, a
    // bare element gets an empty name, and the text node is skipped.
    const pugi::xml_document doc = Parse("<R PropFormat='attr'><TFVTVariables><VariableList>"
                                         "<TFVTVariable Name='Twice' Value='first'/>"
                                         "<TFVTVariable Name='twice' Value='second'/>"
                                         "<TFVTVariable/><other Name='Odd' Value='named'/>text"
                                         "</VariableList></TFVTVariables></R>");
    Fixture f;
    f.vars.Reset();
    f.vars.LoadFromXML(doc, doc.document_element().child("TFVTVariables"));
    EXPECT_EQ(f.Names().mid(13), QStringList({"Twice", "twice", "", "Odd"}));
    // Index 15 is the bare element, which gets an empty value as well.
    EXPECT_EQ(f.vars.Items(15)->GetValue(), "");
    EXPECT_EQ(f.Read("Odd"), "named");

    // Reading returns the first match, while writing changes every variable the name matches, here
    // both 13 and 14.
    EXPECT_EQ(f.Read("TWICE"), "first");
    EXPECT_TRUE(f.vars.WriteValue("Twice", "both"));
    EXPECT_EQ(f.vars.Items(13)->GetValue(), "both");
    EXPECT_EQ(f.vars.Items(14)->GetValue(), "both");

    f.vars.Reset();
    // A null node leaves only the system variables that Reset put there.
    f.vars.LoadFromXML(doc, pugi::xml_node());
    EXPECT_EQ(f.vars.Count(), 13) << "no element: the system variables alone";
}

TEST(Variables, RoundTrip)
{
    Fixture out;
    // A CR LF pair and non-ASCII characters in names and values must survive saving to text and
    // parsing it again.
    out.vars.Add("Product", "Folivant\r\nline two");
    out.vars.Add("Ünïcode", "值");
    pugi::xml_document doc;
    SaveUnderProjectNode(out.vars, doc);
    std::ostringstream text;
    doc.save(text);

    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_string(text.str().c_str()));
    Fixture in;
    in.vars.Reset();
    // The same path SaveUnderProjectNode built: document element, TProjectNode, TFVTVariables.
    in.vars.LoadFromXML(reread,
                        reread.document_element().child("TProjectNode").child("TFVTVariables"));
    EXPECT_EQ(in.Names(), out.Names());
    EXPECT_EQ(in.Read("Product"), "Folivant\r\nline two");
    EXPECT_EQ(in.Read("Ünïcode"), "值");
}
