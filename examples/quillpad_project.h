// Quillpad Help: the sample project in examples/, the help of a small
// made-up note-taking program. It shows what a Folivant project holds: topics
// on three levels, an empty topic that only groups its children, a web link,
// hyperlinks of every kind, anchors, user and system variables, a keyword
// index, pictures, tables, and page headers and footers for level 1 and for
// every other level.
//
// Everything in it is fixed (node IDs, topic IDs, context numbers), so
// building it twice gives the same project file members.
#pragma once

class QString;
class TProject;

// Fills a new project with the sample: its tree, settings, page properties,
// variables and keywords.
void BuildQuillpadProject(TProject &project);

// Builds the sample and saves it as Path. Needs a working directory
// (TWorkingDirectoryScope); a failed save raises EProjectError.
void SaveQuillpadProject(const QString &path);
