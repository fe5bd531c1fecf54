// The pictures of the keyword panel, drawn in the style of the program's
// other command pictures.
#pragma once

#include <QIcon>

enum class TKeywordImage {
    Head,          // the row that holds every keyword
    Insert,        // the insert button
    AllKeywords,   // the filter button while every keyword shows
    TopicKeywords, // the filter button while only the topic's keywords show
};

QIcon KeywordImage(TKeywordImage image);
