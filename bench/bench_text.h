// Made-up text for the benchmarks' documents.
#pragma once

#include <QRandomGenerator>
#include <QString>

#include <iterator>

// A sentence of 14 words from a small vocabulary of help texts.
inline QString Sentence(QRandomGenerator &random)
{
    static const char *words[] = {"the",  "help",  "topic", "shows", "how",   "to",
                                  "open", "a",     "file",  "and",   "save",  "project",
                                  "with", "every", "page",  "index", "table", "contents"};
    QString text;
    for (int i = 0; i < 14; ++i) {
        text += QLatin1String(words[random.bounded(int(std::size(words)))]);
        text += i == 13 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}
