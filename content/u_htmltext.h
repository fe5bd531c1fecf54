// Document text as HTML writes it: "&" as "&amp;", ">" as "&gt;", "<" as
// "&lt;", and each pair of blanks as "&nbsp; " so that runs of blanks keep
// their width. Double quotes are left as they are.
#pragma once

#include <QString>

QString HtmlText(const QString &text);
