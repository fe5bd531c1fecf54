// Page properties per TOC level: initial values, the sorted list and its
// lookups, the button images as base64, and the XML form.
#include "qt_print.h"

#include "model/u_htmlproperties.h"
#include "util/u_utils.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Collects each entry's Level in list order, so a test can compare the whole order in one
// expectation; the default entry shows as -1.
QList<int> Levels(const THTMLProperties &list)
{
    QList<int> levels;
    for (int i = 0; i < list.Count(); ++i)
        levels << list.Items(i)->Level();
    return levels;
}

// Prints the node and its subtree with format_raw, which adds no indentation or line breaks, so
// the expected text can be matched as one exact string.
std::string Serialize(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Saves List under a project node element and reads it back from the text.
void RoundTrip(const THTMLProperties &list, THTMLProperties &into)
{
    // Writes a whole document to text and parses that text again, so loading sees exactly what a
    // saved file would hold rather than the tree built in memory.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("RootElement").append_child("TProjectNode");
    list.SaveToXML(doc, node, TPropFormat::Attr);
    std::ostringstream text;
    doc.save(text);
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_string(text.str().c_str()));
    // The constructor gives every list a default entry; clearing first means the loaded list holds
    // only what the text holds.
    into.Clear();
    into.LoadFromXML(reread, FindChildElement(reread.document_element().child("TProjectNode"),
                                              "THTMLProperties"));
}

} // namespace

// A new list holds exactly one entry, the default level, owned by the list; its saved form fixes
// every initial value, with colours written as decimal numbers and both fonts as child elements.
TEST(HTMLProperties, ANewListHoldsTheDefaultLevelWithTheInitialValues)
{
    THTMLProperties list(nullptr);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->LevelName(), "Default Level");
    EXPECT_EQ(list.Items(0)->Owner(), &list);

    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("RootElement").append_child("TProjectNode");
    list.SaveToXML(doc, node, TPropFormat::Attr);
    EXPECT_EQ(Serialize(node),
              "<TProjectNode><THTMLProperties><HTMLPropertyList>"
              "<THTMLProperty BackgroundColor=\"16777215\" HeaderBackColor=\"13680287\" "
              "HeaderButtonKind=\"hbkPredefined\" HeaderBtnPredImgIndex=\"0\" "
              "HeaderBtnNextCaption=\"Next\" HeaderBtnPrevCaption=\"Previous\" "
              "HeaderBtnTopCaption=\"Top\" FooterBackColor=\"15000804\" Level=\"-1\">"
              "<HeaderFont Charset=\"1\" Color=\"16777215\" Height=\"-21\" "
              "Name=\"MS Sans Serif\" Style=\"[]\"/>"
              "<FooterFont Charset=\"1\" Color=\"8421504\" Height=\"-13\" "
              "Name=\"MS Sans Serif\" Style=\"[]\"/>"
              "</THTMLProperty></HTMLPropertyList></THTMLProperties></TProjectNode>");
}

// Add places each new level in ascending order after the default -1. A level already present, the
// default included, gives nullptr. Items with an index outside the list also gives nullptr.
TEST(HTMLProperties, AddKeepsTheListSortedAndRefusesTakenLevels)
{
    THTMLProperties list(nullptr);
    THTMLProperty *three = list.Add(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Level(), 3);
    EXPECT_EQ(three->LevelName(), "Level 3");
    list.Add(1);
    EXPECT_EQ(Levels(list), QList<int>({-1, 1, 3}));
    // After adding 3 and 1 the list is {-1, 1, 3}, so a second 3 is refused, and level 3 sits at
    // index 2.
    EXPECT_EQ(list.Add(3), nullptr);
    EXPECT_EQ(list.Add(-1), nullptr);
    EXPECT_EQ(list.IndexOfLevel(3), 2);
    EXPECT_EQ(list.FindLevel(3), three);
    EXPECT_EQ(list.IndexOfLevel(2), -1);
    EXPECT_EQ(list.FindLevel(2), nullptr);
    EXPECT_EQ(list.Items(3), nullptr);
    EXPECT_EQ(list.Items(-1), nullptr);
}

// Delete does nothing to the default entry or to an index outside the list; only Clear removes the
// default.
TEST(HTMLProperties, TheDefaultEntryIsNeverDeleted)
{
    THTMLProperties list(nullptr);
    list.Add(1);
    list.Add(2);
    // Index 0 holds the default, and 5 and -1 are out of range, so these three calls leave {-1, 1,
    // 2} unchanged.
    list.Delete(0);
    list.Delete(5);
    list.Delete(-1);
    EXPECT_EQ(Levels(list), QList<int>({-1, 1, 2}));
    list.Delete(1);
    EXPECT_EQ(Levels(list), QList<int>({-1, 2}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0) << "Clear removes the default entry too";
}

// PageProperty returns the level's own entry when one exists, else the default entry; level 0 has
// none here, so it also gets the default.
TEST(HTMLProperties, APageUsesItsLevelsEntryElseTheDefault)
{
    THTMLProperties list(nullptr);
    THTMLProperty *one = list.Add(1);
    EXPECT_EQ(list.PageProperty(1), one);
    EXPECT_EQ(list.PageProperty(2), list.Items(0));
    EXPECT_EQ(list.PageProperty(0), list.Items(0));
    list.Clear();
    list.Add(1);
    EXPECT_EQ(list.PageProperty(2), nullptr) << "without a default entry there is none";
}

// An image and its text are two views of the same bytes: the text getter returns StreamToBase64 of
// the bytes, and setting the text decodes it back. No image gives empty text.
TEST(HTMLProperties, ButtonImagesAreBase64Views)
{
    THTMLProperty entry(nullptr);
    EXPECT_EQ(entry.HeaderBtnNextImgText(), "");
    // 200 bytes encode to 268 base64 characters, enough for the encoder to break the text into
    // lines.
    QByteArray image(200, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i);
    entry.SetHeaderBtnNextImg(image);
    EXPECT_EQ(entry.HeaderBtnNextImgText(), StreamToBase64(image));
    EXPECT_TRUE(entry.HeaderBtnNextImgText().contains("\r\n")) << "the text keeps the line layout";

    entry.SetHeaderBtnTopImgText(StreamToBase64("top image"));
    EXPECT_EQ(entry.HeaderBtnTopImg(), "top image");
    EXPECT_EQ(entry.HeaderBtnPrevImg(), "");
}

// Sets almost every property away from its initial value, saves, reloads and compares. The values
// include bytes with a zero and 0xFF, a caption with XML markup characters, an empty caption and a
// colour with its high byte set.
TEST(HTMLProperties, RoundTripKeepsEveryValue)
{
    THTMLProperties out(nullptr);
    THTMLProperty *entry = out.Add(2);
    entry->SetBackgroundColor(0x123456);
    entry->HeaderFont().SetName("Arial");
    entry->HeaderFont().SetStyle(TFVTFont::fsBold | TFVTFont::fsItalic);
    entry->SetHeaderBackColor(TColor(0xFF00000F));
    entry->SetHeaderButtonKind(THTMLProperty::hbkText);
    entry->SetHeaderBtnPredImgIndex(4);
    entry->SetHeaderBtnNextCaption("Weiter");
    entry->SetHeaderBtnPrevImg(QByteArray("prev\x00\xff", 6));
    entry->SetHeaderBtnTopCaption("");
    entry->SetFooterBackColor(0);
    entry->FooterFont().SetPitch(TFVTFont::fpFixed);
    entry->SetFooterCaption("Footer <text>");
    entry->SetFooterCaptionKind(THTMLProperty::fckCustom);
    entry->SetShowFooter(false);
    entry->SetShowHeader(false);

    // RoundTrip clears this list first, so the -1 entry read back is the saved default, not this
    // list's own.
    THTMLProperties in(nullptr);
    RoundTrip(out, in);
    ASSERT_EQ(Levels(in), QList<int>({-1, 2}));
    const THTMLProperty *back = in.Items(1);
    EXPECT_EQ(back->Owner(), &in);
    EXPECT_EQ(back->BackgroundColor(), 0x123456);
    EXPECT_TRUE(back->HeaderFont() == entry->HeaderFont());
    EXPECT_EQ(back->HeaderBackColor(), TColor(0xFF00000F));
    EXPECT_EQ(back->HeaderButtonKind(), THTMLProperty::hbkText);
    EXPECT_EQ(back->HeaderBtnPredImgIndex(), 4);
    EXPECT_EQ(back->HeaderBtnNextCaption(), "Weiter");
    EXPECT_EQ(back->HeaderBtnPrevImg(), QByteArray("prev\x00\xff", 6));
    // The previous-page caption was never set, so its initial text is what comes back.
    EXPECT_EQ(back->HeaderBtnPrevCaption(), "Previous");
    EXPECT_EQ(back->HeaderBtnTopCaption(), "");
    EXPECT_EQ(back->FooterBackColor(), 0);
    EXPECT_TRUE(back->FooterFont() == entry->FooterFont());
    EXPECT_EQ(back->FooterCaption(), "Footer <text>");
    EXPECT_EQ(back->FooterCaptionKind(), THTMLProperty::fckCustom);
    EXPECT_FALSE(back->ShowFooter());
    EXPECT_FALSE(back->ShowHeader());
    // The default entry still shows its header, so these flags belong to each entry, not to the
    // list.
    EXPECT_TRUE(in.Items(0)->ShowHeader());
}

// Loading appends entries in file order without sorting, merging or refusing duplicates. The
// element named o is read as an entry too, and an entry with no Level attribute gets NoDefault.
TEST(HTMLProperties, LoadingKeepsTheFilesOrderAndDuplicates)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<R PropFormat='attr'><THTMLProperties><HTMLPropertyList>"
                                "<THTMLProperty Level='3'/><THTMLProperty Level='-1'/>"
                                "<o Level='3'/><THTMLProperty/>"
                                "</HTMLPropertyList></THTMLProperties></R>"));
    THTMLProperties list(nullptr);
    list.Clear();
    list.LoadFromXML(doc, doc.document_element().child("THTMLProperties"));
    EXPECT_EQ(Levels(list), QList<int>({3, -1, 3, int(NoDefault)}));
    // A caption missing from the element reads as empty rather than as the initial text, while a
    // missing ShowFooter reads as true.
    EXPECT_EQ(list.Items(0)->HeaderBtnNextCaption(), "") << "an absent text reads as empty";
    EXPECT_TRUE(list.Items(0)->ShowFooter());
    // Index 1 holds the -1 entry, and it survives Delete even though it is not at index 0.
    list.Delete(1);
    EXPECT_EQ(list.Count(), 4) << "the default entry is kept wherever it stands";

    THTMLProperties none(nullptr);
    none.Clear();
    // A null node loads nothing and leaves the cleared list empty.
    none.LoadFromXML(doc, pugi::xml_node());
    EXPECT_EQ(none.Count(), 0);
}

// A HeaderButtonKind name that is not one of the kinds makes loading throw EPersistenceError; no
// fallback value is used.
TEST(HTMLProperties, BadValuesFailWithTheLayersMessage)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<R PropFormat='attr'><THTMLProperties><HTMLPropertyList>"
                                "<THTMLProperty HeaderButtonKind='hbkFancy'/>"
                                "</HTMLPropertyList></THTMLProperties></R>"));
    THTMLProperties list(nullptr);
    list.Clear();
    EXPECT_THROW(list.LoadFromXML(doc, doc.document_element().child("THTMLProperties")),
                 EPersistenceError);
}
