// The project's keyword index: the keyword tree kept in serialised form (the
// keyword tree stream), bound to the live keyword tree while a project is open.
#pragma once

#include "model/u_FVTXMLPersistent.h"
#include "model/u_keywordtree.h"

#include <QByteArray>

class TKeywordIndex : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TKeywordIndex"); }
    const TPropList &Properties() const override;

    // The stream as base64 text; the empty text for an empty stream.
    QString StreamTreeText() const;
    void SetStreamTreeText(const QString &text);

    // The keyword tree in the keyword tree stream format; empty for a new project.
    const QByteArray &Stream() const { return m_stream; }

    TKeywordTree *KeywordTree() const { return m_keywordTree; }
    void SetKeywordTree(TKeywordTree *tree) { m_keywordTree = tree; }

    // Binds Tree and, when the stream is not empty, rebuilds it from the
    // stream. A damaged stream raises EStreamFormatError and leaves the tree
    // as it was.
    void Bind(TKeywordTree *tree);
    // Refills the stream from Tree (or from the bound tree when none is
    // given); nothing happens without any tree.
    void StoreTree(TKeywordTree *tree = nullptr);
    // Raises EStreamFormatError when the stream is not empty and damaged.
    void CheckStream() const;
    // True when a tree is bound and its root has at least one keyword.
    bool HasKeywords() const;

    // Element is the "TKeywordIndex" element, or none (nothing changes then).
    void LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element);
    // Writes the "TKeywordIndex" element, or nothing when the stream is empty.
    pugi::xml_node SaveToXML(pugi::xml_document &doc, pugi::xml_node parent,
                             TPropFormat format) const;

private:
    QByteArray m_stream;
    TKeywordTree *m_keywordTree = nullptr;
};
