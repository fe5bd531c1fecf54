/*
 * Keeps the keyword tree as a byte stream, exposed to the XML persistence as base64 text, and
 * moves it into and out of a live tree. Bind reads the stream into the tree and StoreTree writes
 * the tree back, so StoreTree must run before saving for edits to reach the file; SaveToXML writes
 * nothing while the stream is empty.
 */
#include "model/u_keyword.h"

#include "model/u_keywordstream.h"
#include "util/u_utils.h"

const TPropList &TKeywordIndex::Properties() const
{
    static const TPropList list = {
        Prop<TKeywordIndex>("StreamTreeText", TPropKind::NarrowText, &TKeywordIndex::StreamTreeText,
                            &TKeywordIndex::SetStreamTreeText),
    };
    return list;
}

QString TKeywordIndex::StreamTreeText() const
{
    return StreamToBase64(m_stream);
}

void TKeywordIndex::SetStreamTreeText(const QString &text)
{
    Base64ToStream(text, m_stream);
}

void TKeywordIndex::Bind(TKeywordTree *tree)
{
    m_keywordTree = tree;
    if (tree && !m_stream.isEmpty())
        ReadKeywordStream(m_stream, *tree);
}

void TKeywordIndex::StoreTree(TKeywordTree *tree)
{
    if (tree)
        m_keywordTree = tree;
    if (m_keywordTree)
        m_stream = WriteKeywordStream(*m_keywordTree);
}

void TKeywordIndex::CheckStream() const
{
    if (m_stream.isEmpty())
        return;
    // Parsing into a throwaway tree surfaces format errors without touching the bound tree.
    TKeywordTree scratch;
    ReadKeywordStream(m_stream, scratch);
}

bool TKeywordIndex::HasKeywords() const
{
    return m_keywordTree && m_keywordTree->Root() && m_keywordTree->Root()->ChildCount() > 0;
}

void TKeywordIndex::LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element)
{
    if (element)
        LoadObjectFromXML(*this, doc, element, false);
}

pugi::xml_node TKeywordIndex::SaveToXML(pugi::xml_document &doc, pugi::xml_node parent,
                                        TPropFormat format) const
{
    if (m_stream.isEmpty())
        return {};
    return SaveObjectToXML(*this, doc, parent, format);
}
