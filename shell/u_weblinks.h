// The product's pages on the web that the program opens: the home page and
// the update check, which is told the running version.
#pragma once

#include "shell/u_version.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

inline QUrl HomePageUrl()
{
    return QUrl(QStringLiteral("https://folivant.orvane.example/"));
}

inline QUrl ContactPageUrl()
{
    return QUrl(QStringLiteral("https://folivant.orvane.example/contact"));
}

inline QUrl UpdateCheckUrl()
{
    QUrl url(QStringLiteral("https://folivant.orvane.example/chkupd.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ver"), QString::fromLatin1(ProgramVersion));
    url.setQuery(query);
    return url;
}

// Where the HTML Help compiler can be had: Microsoft's HTML Help Workshop on
// Windows, Free Pascal (which brings chmcmd) elsewhere.
inline QUrl CompilerDownloadUrl()
{
#ifdef Q_OS_WIN
    return QUrl(QStringLiteral("https://learn.microsoft.com/previous-versions/windows/desktop/"
                               "htmlhelp/microsoft-html-help-downloads"));
#else
    return QUrl(QStringLiteral("https://www.freepascal.org/download.html"));
#endif
}
