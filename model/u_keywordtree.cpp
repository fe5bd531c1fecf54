#include "model/u_keywordtree.h"

#include <algorithm>

QString TKeywordRow::Text() const
{
    return Parent() ? m_data.Keyword : TKeywordTree::RootCaption();
}

TKeywordRow *TKeywordRow::Parent() const
{
    // The invisible top is the only row without a parent of its own.
    return m_parent && m_parent->m_parent ? m_parent : nullptr;
}

TKeywordRow *TKeywordRow::Child(int index) const
{
    return index >= 0 && index < ChildCount() ? m_children[size_t(index)].get() : nullptr;
}

int TKeywordRow::Index() const
{
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto &sibling) { return sibling.get() == this; });
    return int(it - siblings.begin());
}

int TKeywordRow::Level() const
{
    int level = 0;
    for (const TKeywordRow *row = Parent(); row; row = row->Parent())
        ++level;
    return level;
}

TKeywordTree::TKeywordTree()
{
    ResetRows(true);
}

TKeywordTree::~TKeywordTree() = default;

TKeywordRow *TKeywordTree::Root() const
{
    return m_top.Child(0);
}

void TKeywordTree::Reset()
{
    ResetRows(true);
}

void TKeywordTree::Clear()
{
    ResetRows(false);
}

void TKeywordTree::ResetRows(bool withRoot)
{
    if (m_observer)
        m_observer->BeginReset();
    m_top.m_children.clear();
    if (withRoot) {
        auto root = std::unique_ptr<TKeywordRow>(new TKeywordRow);
        root->m_parent = &m_top;
        root->m_expanded = true;
        m_top.m_children.push_back(std::move(root));
    }
    if (m_observer)
        m_observer->EndReset();
}

TKeywordRow *TKeywordTree::AppendRow(TKeywordRow *parent, const TKeywordRec &data)
{
    return InsertRow(parent, Own(parent)->ChildCount(), data);
}

TKeywordRow *TKeywordTree::InsertRow(TKeywordRow *parent, int index, const TKeywordRec &data)
{
    TKeywordRow *owner = Own(parent);
    index = std::clamp(index, 0, owner->ChildCount());
    if (m_observer)
        m_observer->BeginInsert(parent, index);
    auto row = std::unique_ptr<TKeywordRow>(new TKeywordRow);
    row->m_parent = owner;
    row->m_data = data;
    TKeywordRow *result = row.get();
    owner->m_children.insert(owner->m_children.begin() + index, std::move(row));
    if (m_observer)
        m_observer->EndInsert();
    return result;
}

void TKeywordTree::RemoveRow(TKeywordRow *row)
{
    TKeywordRow *owner = row->m_parent;
    const int index = row->Index();
    if (m_observer)
        m_observer->BeginRemove(row->Parent(), index);
    owner->m_children.erase(owner->m_children.begin() + index);
    if (m_observer)
        m_observer->EndRemove();
}

void TKeywordTree::SetData(TKeywordRow *row, const TKeywordRec &data)
{
    row->m_data = data;
    if (m_observer)
        m_observer->RowChanged(row);
}

void TKeywordTree::SetExpanded(TKeywordRow *row, bool expanded)
{
    row->m_expanded = expanded;
    if (m_observer)
        m_observer->RowChanged(row);
}

void TKeywordTree::TakeRowsFrom(TKeywordTree &other)
{
    if (m_observer)
        m_observer->BeginReset();
    m_top.m_children = std::move(other.m_top.m_children);
    other.m_top.m_children.clear();
    for (const auto &row : m_top.m_children)
        row->m_parent = &m_top;
    if (m_observer)
        m_observer->EndReset();
}
