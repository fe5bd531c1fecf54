/*
 * Escapes text for HTML and gives the anchor name a browser reads back from it.
 */
#include "content/u_htmltext.h"

QString HtmlText(const QString &text)
{
    QString html = text;
    // Ampersands go first so the later entities are not escaped again.
    html.replace(u'&', QLatin1String("&amp;"));
    html.replace(u'>', QLatin1String("&gt;"));
    html.replace(u'<', QLatin1String("&lt;"));
    html.replace(QLatin1String("  "), QLatin1String("&nbsp; "));
    return html;
}

QString AnchorName(const QString &text)
{
    QString name = text;
    name.replace(QLatin1String("  "), QStringLiteral("\u00A0 "));
    return name;
}
