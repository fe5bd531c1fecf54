// Document text as HTML writes it: "&" as "&amp;", ">" as "&gt;", "<" as
// "&lt;", and each pair of blanks as "&nbsp; " so that runs of blanks keep
// their width. Double quotes are left as they are.
#pragma once

#include <QString>

QString HtmlText(const QString &text);

// The name an anchor of this text goes by in a page, once a browser has read
// HtmlText back: each pair of blanks is a no-break space and a blank. Links
// to the anchor carry this name, so the two always meet.
QString AnchorName(const QString &text);
