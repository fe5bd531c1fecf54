// How generated pages look, per TOC level: the header band with the topic
// title and navigation buttons, the content background and the footer band
// with the copyright. Level -1 is the default entry for every level without
// one of its own.
#pragma once

#include "model/u_FVTXMLPersistent.h"
#include "model/u_font.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class THTMLProperties;
class TProjectNode;

class THTMLProperty : public TPersistent
{
public:
    enum THeaderButtonKind { hbkPredefined, hbkCustom, hbkText };
    enum TFooterCaptionKind { fckNone, fckDefault, fckCustom };

    // An entry with the initial values.
    explicit THTMLProperty(THTMLProperties *owner, qint32 level = -1);

    QString ClassName() const override { return QStringLiteral("THTMLProperty"); }
    const TPropList &Properties() const override;

    THTMLProperties *Owner() const { return m_owner; }
    // "Default Level" for level -1, otherwise "Level n".
    QString LevelName() const;

    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor value) { m_backgroundColor = value; }
    TFVTFont &HeaderFont() { return m_headerFont; }
    const TFVTFont &HeaderFont() const { return m_headerFont; }
    TColor HeaderBackColor() const { return m_headerBackColor; }
    void SetHeaderBackColor(TColor value) { m_headerBackColor = value; }
    qint32 HeaderButtonKind() const { return m_headerButtonKind; }
    void SetHeaderButtonKind(qint32 value) { m_headerButtonKind = value; }
    qint32 HeaderBtnPredImgIndex() const { return m_headerBtnPredImgIndex; }
    void SetHeaderBtnPredImgIndex(qint32 value) { m_headerBtnPredImgIndex = value; }
    QString HeaderBtnNextCaption() const { return m_headerBtnNextCaption; }
    void SetHeaderBtnNextCaption(const QString &value) { m_headerBtnNextCaption = value; }
    QString HeaderBtnPrevCaption() const { return m_headerBtnPrevCaption; }
    void SetHeaderBtnPrevCaption(const QString &value) { m_headerBtnPrevCaption = value; }
    QString HeaderBtnTopCaption() const { return m_headerBtnTopCaption; }
    void SetHeaderBtnTopCaption(const QString &value) { m_headerBtnTopCaption = value; }
    TColor FooterBackColor() const { return m_footerBackColor; }
    void SetFooterBackColor(TColor value) { m_footerBackColor = value; }
    TFVTFont &FooterFont() { return m_footerFont; }
    const TFVTFont &FooterFont() const { return m_footerFont; }
    QString FooterCaption() const { return m_footerCaption; }
    void SetFooterCaption(const QString &value) { m_footerCaption = value; }
    qint32 FooterCaptionKind() const { return m_footerCaptionKind; }
    void SetFooterCaptionKind(qint32 value) { m_footerCaptionKind = value; }
    qint32 Level() const { return m_level; }
    void SetLevel(qint32 value) { m_level = value; }
    bool ShowFooter() const { return m_showFooter; }
    void SetShowFooter(bool value) { m_showFooter = value; }
    bool ShowHeader() const { return m_showHeader; }
    void SetShowHeader(bool value) { m_showHeader = value; }

    // The custom button images: image files as bytes, and as base64 text
    // (empty for no image) the way the project file holds them.
    const QByteArray &HeaderBtnNextImg() const { return m_headerBtnNextImg; }
    void SetHeaderBtnNextImg(const QByteArray &value) { m_headerBtnNextImg = value; }
    const QByteArray &HeaderBtnPrevImg() const { return m_headerBtnPrevImg; }
    void SetHeaderBtnPrevImg(const QByteArray &value) { m_headerBtnPrevImg = value; }
    const QByteArray &HeaderBtnTopImg() const { return m_headerBtnTopImg; }
    void SetHeaderBtnTopImg(const QByteArray &value) { m_headerBtnTopImg = value; }
    QString HeaderBtnNextImgText() const;
    void SetHeaderBtnNextImgText(const QString &value);
    QString HeaderBtnPrevImgText() const;
    void SetHeaderBtnPrevImgText(const QString &value);
    QString HeaderBtnTopImgText() const;
    void SetHeaderBtnTopImgText(const QString &value);

private:
    TFVTFont *HeaderFontObject() const { return &m_headerFont; }
    TFVTFont *FooterFontObject() const { return &m_footerFont; }

    THTMLProperties *m_owner;
    TColor m_backgroundColor = clWhite;
    mutable TFVTFont m_headerFont;
    TColor m_headerBackColor = 13680287;
    qint32 m_headerButtonKind = hbkPredefined;
    qint32 m_headerBtnPredImgIndex = 0;
    QString m_headerBtnNextCaption = QStringLiteral("Next");
    QByteArray m_headerBtnNextImg;
    QString m_headerBtnPrevCaption = QStringLiteral("Previous");
    QByteArray m_headerBtnPrevImg;
    QString m_headerBtnTopCaption = QStringLiteral("Top");
    QByteArray m_headerBtnTopImg;
    TColor m_footerBackColor = 15000804;
    mutable TFVTFont m_footerFont;
    QString m_footerCaption;
    qint32 m_footerCaptionKind = fckDefault;
    qint32 m_level;
    bool m_showFooter = true;
    bool m_showHeader = true;
};

// The entries of a project, kept sorted by level when added, so the default
// entry comes first.
class THTMLProperties
{
public:
    // A list holding the default entry alone.
    explicit THTMLProperties(TProjectNode *owner);
    ~THTMLProperties();
    THTMLProperties(const THTMLProperties &) = delete;
    THTMLProperties &operator=(const THTMLProperties &) = delete;

    TProjectNode *Owner() const { return m_owner; }

    // A new entry for Level with the initial values; none when Level has one.
    THTMLProperty *Add(qint32 level);
    // Frees every entry, the default one included.
    void Clear();
    int Count() const { return int(m_items.size()); }
    // None for an index outside 0 ... Count() - 1.
    THTMLProperty *Items(int index) const;
    // Frees the entry at Index; the default entry is never deleted.
    void Delete(int index);
    THTMLProperty *FindLevel(qint32 level) const;
    // -1 when no entry has the level.
    int IndexOfLevel(qint32 level) const;
    // The entry that governs a page at Level: its own, else the default one;
    // none when neither exists.
    THTMLProperty *PageProperty(qint32 level) const;

    // Appends the entries of a "THTMLProperties" element (none: nothing) in
    // the file's order. The caller clears the list first.
    void LoadFromXML(const pugi::xml_document &doc, pugi::xml_node element);
    // Appends a "THTMLProperties" element holding every entry.
    void SaveToXML(pugi::xml_document &doc, pugi::xml_node parentElement, TPropFormat format) const;

private:
    TProjectNode *m_owner;
    std::vector<std::unique_ptr<THTMLProperty>> m_items;
};
