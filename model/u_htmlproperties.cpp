/*
 * Holds the look of generated pages per TOC level and the list that owns those entries. Each
 * THTMLProperty exposes its colours, fonts, captions and button images through a static property
 * table that the XML persistence walks, with the images carried as base64 text. THTMLProperties
 * owns the entries and starts with the level -1 default. Add refuses a second entry for a level
 * and keeps the entries sorted, while LoadFromXML appends in file order with neither check.
 * Lookups return the first entry with a level, and PageProperty falls back to the default entry.
 */
#include "model/u_htmlproperties.h"

#include "util/u_utils.h"

#include <algorithm>

// --- THTMLProperty ------------------------------------------------------------

THTMLProperty::THTMLProperty(THTMLProperties *owner, qint32 level) : m_owner(owner), m_level(level)
{
    // SetSize stores a 96-dpi height: 16 points become -21 and, below, 10 points become -13.
    m_headerFont.SetSize(16);
    m_headerFont.SetColor(clWhite);
    m_footerFont.SetSize(10);
    m_footerFont.SetColor(clGray);
}

const TPropList &THTMLProperty::Properties() const
{
    using P = THTMLProperty;
    // The fonts appear as object properties through const getters that hand out pointers to the
    // mutable font members.
    static const TPropList list = {
        Prop<P>("BackgroundColor", TPropKind::Integer, &P::BackgroundColor, &P::SetBackgroundColor),
        ObjectProp<P>("HeaderFont", &P::HeaderFontObject),
        Prop<P>("HeaderBackColor", TPropKind::Integer, &P::HeaderBackColor, &P::SetHeaderBackColor),
        Prop<P>("HeaderButtonKind", TPropKind::Enumeration, &P::HeaderButtonKind,
                &P::SetHeaderButtonKind, NoDefault, {"hbkPredefined", "hbkCustom", "hbkText"}),
        Prop<P>("HeaderBtnPredImgIndex", TPropKind::Integer, &P::HeaderBtnPredImgIndex,
                &P::SetHeaderBtnPredImgIndex),
        Prop<P>("HeaderBtnNextCaption", TPropKind::NarrowText, &P::HeaderBtnNextCaption,
                &P::SetHeaderBtnNextCaption),
        Prop<P>("HeaderBtnNextImgText", TPropKind::NarrowText, &P::HeaderBtnNextImgText,
                &P::SetHeaderBtnNextImgText),
        Prop<P>("HeaderBtnPrevCaption", TPropKind::NarrowText, &P::HeaderBtnPrevCaption,
                &P::SetHeaderBtnPrevCaption),
        Prop<P>("HeaderBtnPrevImgText", TPropKind::NarrowText, &P::HeaderBtnPrevImgText,
                &P::SetHeaderBtnPrevImgText),
        Prop<P>("HeaderBtnTopCaption", TPropKind::NarrowText, &P::HeaderBtnTopCaption,
                &P::SetHeaderBtnTopCaption),
        Prop<P>("HeaderBtnTopImgText", TPropKind::NarrowText, &P::HeaderBtnTopImgText,
                &P::SetHeaderBtnTopImgText),
        Prop<P>("FooterBackColor", TPropKind::Integer, &P::FooterBackColor, &P::SetFooterBackColor),
        ObjectProp<P>("FooterFont", &P::FooterFontObject),
        Prop<P>("FooterCaption", TPropKind::NarrowText, &P::FooterCaption, &P::SetFooterCaption),
        Prop<P>("FooterCaptionKind", TPropKind::Enumeration, &P::FooterCaptionKind,
                &P::SetFooterCaptionKind, fckDefault, {"fckNone", "fckDefault", "fckCustom"}),
        Prop<P>("Level", TPropKind::Integer, &P::Level, &P::SetLevel),
        Prop<P>("ShowFooter", TPropKind::Boolean, &P::ShowFooter, &P::SetShowFooter, 1),
        Prop<P>("ShowHeader", TPropKind::Boolean, &P::ShowHeader, &P::SetShowHeader, 1),
    };
    return list;
}

QString THTMLProperty::LevelName() const
{
    return m_level == -1 ? QStringLiteral("Default Level")
                         : QStringLiteral("Level %1").arg(m_level);
}

QString THTMLProperty::HeaderBtnNextImgText() const
{
    return StreamToBase64(m_headerBtnNextImg);
}

void THTMLProperty::SetHeaderBtnNextImgText(const QString &value)
{
    Base64ToStream(value, m_headerBtnNextImg);
}

QString THTMLProperty::HeaderBtnPrevImgText() const
{
    return StreamToBase64(m_headerBtnPrevImg);
}

void THTMLProperty::SetHeaderBtnPrevImgText(const QString &value)
{
    Base64ToStream(value, m_headerBtnPrevImg);
}

QString THTMLProperty::HeaderBtnTopImgText() const
{
    return StreamToBase64(m_headerBtnTopImg);
}

void THTMLProperty::SetHeaderBtnTopImgText(const QString &value)
{
    Base64ToStream(value, m_headerBtnTopImg);
}

// --- THTMLProperties ----------------------------------------------------------

THTMLProperties::THTMLProperties(TProjectNode *owner) : m_owner(owner)
{
    Add(-1);
}

THTMLProperties::~THTMLProperties() = default;

THTMLProperty *THTMLProperties::Add(qint32 level)
{
    if (FindLevel(level))
        return nullptr;
    m_items.push_back(std::make_unique<THTMLProperty>(this, level));
    THTMLProperty *added = m_items.back().get();
    // A stable sort by level puts -1 first; the pointer taken before the sort stays valid because
    // only the owning unique_ptrs move.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const auto &a, const auto &b) { return a->Level() < b->Level(); });
    return added;
}

void THTMLProperties::Clear()
{
    // Afterwards there is no default entry, so PageProperty returns null until one is added or
    // loaded.
    m_items.clear();
}

THTMLProperty *THTMLProperties::Items(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

void THTMLProperties::Delete(int index)
{
    const THTMLProperty *entry = Items(index);
    if (!entry || entry->Level() == -1)
        return;
    m_items.erase(m_items.begin() + index);
}

THTMLProperty *THTMLProperties::FindLevel(qint32 level) const
{
    return Items(IndexOfLevel(level));
}

int THTMLProperties::IndexOfLevel(qint32 level) const
{
    // A linear search returning the first match, so with duplicate levels from a loaded file the
    // earlier entry wins.
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->Level() == level)
            return i;
    return -1;
}

THTMLProperty *THTMLProperties::PageProperty(qint32 level) const
{
    THTMLProperty *entry = FindLevel(level);
    return entry ? entry : FindLevel(-1);
}

void THTMLProperties::LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element)
{
    const pugi::xml_node list = FindChildElement(element, QStringLiteral("HTMLPropertyList"));
    // Text and comment nodes are skipped; each element becomes an entry built at level -1 with the
    // initial values, and the file's values are then applied over them.
    for (pugi::xml_node child : list.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // The file's order is kept, duplicate levels included.
        auto entry = std::make_unique<THTMLProperty>(this);
        LoadObjectFromXML(*entry, doc, child, false);
        m_items.push_back(std::move(entry));
    }
}

void THTMLProperties::SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement,
                                TPropFormat format) const
{
    // The entries sit in an HTMLPropertyList element inside the new THTMLProperties element, the
    // nesting that LoadFromXML reads back when it is handed that element.
    pugi::xml_node list =
        parentElement.append_child("THTMLProperties").append_child("HTMLPropertyList");
    for (const auto &entry : m_items)
        SaveObjectToXML(*entry, doc, list, format);
}
