/*
 * Checks a whole project in one pass over its table of contents and returns the problems found,
 * without changing anything. TProjectCheck::Run gathers the rows that hold a node and indexes
 * their IDs. It then checks each node and reads each topic document that has text through
 * TDocumentScanner, which records links and anchors and reports bad pictures and unknown variables
 * as it goes. Links are checked only after every document is read, so anchors in later topics are
 * known. Problems are kept per row and joined in TOC order, followed by the keyword index's.
 */
#include "export/u_projectcheck.h"

#include "content/u_commatext.h"
#include "content/u_docstream.h"
#include "content/u_htmltext.h"
#include "content/u_rvitems.h"
#include "content/u_targets.h"
#include "export/u_exportlog.h"
#include "model/u_keyword.h"
#include "model/u_keywordstream.h"
#include "model/u_nodes.h"
#include "model/u_project.h"
#include "model/u_toctree.h"
#include "model/u_variables.h"
#include "util/u_enhstream.h"
#include "util/u_utils.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextFormat>

#include <algorithm>
#include <map>

namespace {

// Link texts longer than this are cut in messages.
constexpr qsizetype MaxQuotedText = 60;

// Collapses runs of whitespace, then keeps at most 60 characters: an 80-character link text
// becomes its first 57 characters plus "...".
QString Quoted(QString text)
{
    text = text.simplified();
    if (text.size() > MaxQuotedText)
        text = text.left(MaxQuotedText - 3) + QStringLiteral("...");
    return u'"' + text + u'"';
}

// A context number as the help compiler reads it: "007" and "7" are one
// number.
QString ContextNbKey(const QString &contextNb)
{
    // Only a string made wholly of ASCII digits is a number; any other string is compared without
    // regard to ASCII case.
    const bool digitsOnly = std::all_of(contextNb.begin(), contextNb.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly)
        return AsciiUpperCase(contextNb);
    // Strips leading zeros but keeps the last character, so "007" gives "7" and "000" gives "0".
    qsizetype zeros = 0;
    while (zeros < contextNb.size() - 1 && contextNb[zeros] == u'0')
        ++zeros;
    return contextNb.mid(zeros);
}

QString NavigationName(const TLinkTarget &link)
{
    QString name = NavigationModeName(link.Navigation);
    // Appends " sibling" to the mode's name for sibling targets.
    if (link.Sibling)
        name += QStringLiteral(" sibling");
    return name;
}

// A hyperlink of a document: one run of text, pictures and items carrying
// the same target within a paragraph, as a page writes it.
struct TLinkUse
{
    // The link's href, as the run's anchor format holds it.
    QString Target;
    // The shown text of every run of the link joined together, for quoting in messages.
    QString Text;
    // The position of the link's first run.
    int Position;
};

// What one topic's document holds that the check looks at.
struct TDocumentScan
{
    // In document order. The scanner keeps a pointer into this vector and replaces it after each
    // push_back.
    std::vector<TLinkUse> Links;
    // The names of its anchors as its page publishes them.
    QSet<QString> Anchors;
};

class TProjectCheck;

// Reads one topic's document: its links, anchors, variables and pictures.
class TDocumentScanner : public TDocumentStreamVisitor
{
public:
    // Scan is the topic's entry in the check's m_scans, so what is found here stays after the
    // scanner is gone.
    TDocumentScanner(TProjectCheck &check, const TTocRow &row, TDocumentScan &scan)
        : m_check(check), m_row(row), m_scan(scan)
    {}

    void Picture(const QString &name, const QByteArray &bytes) override
    {
        // Bytes are held only until a run first uses the picture; a picture no run uses is never
        // decoded.
        m_pictures.insert(name, bytes);
    }
    // A new paragraph ends the current link, so a link never spans paragraphs.
    void Paragraph(int) override { m_link = nullptr; }
    void Run(int position, const QTextCharFormat &format, const QString &text) override;

private:
    TProjectCheck &m_check;
    const TTocRow &m_row;
    TDocumentScan &m_scan;
    // The pictures' bytes until their first use is checked; then none.
    QHash<QString, QByteArray> m_pictures;
    // The link the last run belongs to, while the next may continue it.
    TLinkUse *m_link = nullptr;
};

class TProjectCheck
{
public:
    // Holds the project by reference; it must outlive the check.
    explicit TProjectCheck(const TProject &project) : m_project(project) {}

    std::vector<TProjectProblem> Run()
    {
        // Navigation targets look topics up through the project.
        const TTocIndexScope index(m_project);
        // Rows without a node take no part in the check.
        m_project.Tree().IterateSubtree(nullptr, [this](TTocRow &row) {
            if (row.Node())
                m_rows.push_back(&row);
            return false;
        });
        // The first row in TOC order keeps the ID; later nodes with the same ID are reported by
        // CheckNode against it.
        for (const TTocRow *row : m_rows) {
            const QString id = AsciiUpperCase(row->Node()->ID());
            if (!m_byID.contains(id))
                m_byID.insert(id, row->Node());
        }

        // The documents are read once each; links are resolved once every
        // topic's anchors are known.
        for (const TTocRow *row : m_rows) {
            // Node checks come first, but the order of problems within a row is set by the sort
            // below, not by this loop.
            CheckNode(*row);
            const auto *topic = dynamic_cast<const TTopicNode *>(row->Node());
            if (topic && topic->TopicWithText())
                ScanDocument(*row, *topic);
        }
        // Second pass: every scanned topic's anchors are known by now. Topics that were not
        // scanned have no entry and no links.
        for (const TTocRow *row : m_rows) {
            const auto scan = m_scans.constFind(row->Node());
            if (scan != m_scans.constEnd())
                for (const TLinkUse &link : scan->Links)
                    CheckLink(*row, link);
        }
        CheckKeywords();

        // Node problems in TOC order, each node's in document order.
        std::vector<TProjectProblem> problems;
        for (const TTocRow *row : m_rows) {
            // The stable sort puts node-level problems (position -1) first, then document problems
            // by position; equal positions keep the order they were added in.
            std::vector<TProjectProblem> &own = m_problems[row];
            std::stable_sort(own.begin(), own.end(),
                             [](const TProjectProblem &a, const TProjectProblem &b) {
                                 return a.Position < b.Position;
                             });
            problems.insert(problems.end(), own.begin(), own.end());
        }
        // Keyword index problems always come after all node problems.
        problems.insert(problems.end(), m_keywordProblems.begin(), m_keywordProblems.end());
        return problems;
    }

    void Add(const TTocRow &row, TProblemKind kind, const QString &what, int position = -1)
    {
        // Problems are grouped by row so they can be emitted in TOC order.
        m_problems[&row].push_back(Problem(*row.Node(), kind, what, position));
    }

    // Pictures recur (a logo on every page): each distinct one is decoded once.
    bool IsDecodable(const QByteArray &picture)
    {
        // The cache is keyed by the picture's bytes, so the same picture under different names is
        // decoded once.
        const auto known = m_decodable.constFind(picture);
        if (known != m_decodable.constEnd())
            return *known;
        const bool decodable = !QImage::fromData(picture).isNull();
        m_decodable.insert(picture, decodable);
        return decodable;
    }

    bool IsVariable(const QString &name) const
    {
        const TProjectNode *project = m_project.ProjectNode();
        // False when there is no project node or it has no variables.
        return project && project->Variables() && project->Variables()->Exists(name);
    }

private:
    TProjectProblem Problem(const TBaseNode &node, TProblemKind kind, const QString &what,
                            int position = -1) const
    {
        const auto *topic = dynamic_cast<const TTopicNode *>(&node);
        // The place is Topic for a topic node and Project for the project node; any other node
        // counts as a link node.
        const TProblemPlace place = topic ? TProblemPlace::Topic
                                    : dynamic_cast<const TProjectNode *>(&node)
                                        ? TProblemPlace::Project
                                        : TProblemPlace::Link;
        return {
            kind,     place, &node, node.ID(), node.Caption(), topic ? topic->TopicID() : QString(),
            position, what};
    }

    // The first node in TOC order with the ID, compared without regard to
    // ASCII case, as links and keywords find their topics.
    const TBaseNode *NodeByID(const QString &id) const { return m_byID.value(AsciiUpperCase(id)); }

    void CheckNode(const TTocRow &row)
    {
        const TBaseNode &node = *row.Node();
        // Every node that is not the first holder of its ID, compared without regard to case, is
        // reported and named against that first holder.
        if (const TBaseNode *first = NodeByID(node.ID()); first != &node)
            Add(row, TProblemKind::DuplicateID,
                QStringLiteral("the ID %1 is also the ID of %2")
                    .arg(Quoted(node.ID()), Quoted(first->Caption())));
        if (const auto *topic = dynamic_cast<const TTopicNode *>(&node)) {
            // Topic IDs and context numbers each have their own table; CheckUnique skips empty
            // values.
            CheckUnique(row, m_topicIDs, AsciiUpperCase(topic->TopicID()), topic->TopicID(),
                        TProblemKind::DuplicateTopicID, QStringLiteral("topic ID"));
            CheckUnique(row, m_contextNbs, ContextNbKey(topic->ContextNb()), topic->ContextNb(),
                        TProblemKind::DuplicateContextNb, QStringLiteral("context number"));
        } else if (const auto *link = dynamic_cast<const TTopicLink *>(&node)) {
            // Only link nodes carry an address to check.
            if (!IsURL(link->URL(), urlNoWWW | urlNoFTP))
                Add(row, TProblemKind::InvalidAddress,
                    QStringLiteral("the address %1 is not a valid address")
                        .arg(Quoted(link->URL())));
        } else if (const auto *project = dynamic_cast<const TProjectNode *>(&node)) {
            CheckDefaultTopic(row, *project);
        }
    }

    // The first node with a key is recorded; each later one is reported. For example, context
    // numbers "007" and then "7" share the key "7", so the second is reported as "the context
    // number "7" is also the context number of "<first caption>"".
    void CheckUnique(const TTocRow &row, QHash<QString, const TBaseNode *> &seen,
                     const QString &key, const QString &value, TProblemKind kind,
                     const QString &what)
    {
        if (value.isEmpty())
            return;
        const auto first = seen.constFind(key);
        if (first == seen.constEnd()) {
            seen.insert(key, row.Node());
            return;
        }
        Add(row, kind,
            QStringLiteral("the %1 %2 is also the %1 of %3")
                .arg(what, Quoted(value), Quoted((*first)->Caption())));
    }

    void CheckDefaultTopic(const TTocRow &row, const TProjectNode &project)
    {
        // An empty default topic ID means none is set, so there is nothing to check.
        if (project.DefaultTopicID().isEmpty())
            return;
        const auto *topic = dynamic_cast<const TTopicNode *>(NodeByID(project.DefaultTopicID()));
        // Missing covers both an ID that matches no node and one that matches a node that is not a
        // topic.
        if (!topic)
            Add(row, TProblemKind::MissingDefaultTopic,
                QStringLiteral("the default topic does not exist"));
        else if (!topic->TopicWithText())
            Add(row, TProblemKind::EmptyDefaultTopic,
                QStringLiteral("the default topic %1 has no text").arg(Quoted(topic->Caption())));
    }

    void ScanDocument(const TTocRow &row, const TTopicNode &topic)
    {
        // m_scans[&topic] creates the entry even when the content is empty, so AnchorsOf later
        // finds an empty set. When reading fails, the links and anchors read before the error are
        // kept.
        TDocumentScanner scanner(*this, row, m_scans[&topic]);
        try {
            if (!topic.Content().isEmpty())
                ScanDocumentStream(topic.Content(), scanner);
        } catch (const EFolivantError &error) {
            Add(row, TProblemKind::UnreadableDocument,
                QStringLiteral("the document cannot be read: %1").arg(error.Message()));
        }
    }

    void CheckLink(const TTocRow &row, const TLinkUse &use)
    {
        // At most one problem per link: the first failing test in the chain below wins.
        const TLinkTarget link = ReadTarget(use.Target);
        const QString text = Quoted(use.Text);
        const auto add = [&](TProblemKind kind, const QString &what) {
            Add(row, kind, QStringLiteral("the link %1 ").arg(text) + what, use.Position);
        };
        switch (link.Kind) {
        case TLinkKind::TopicLink: {
            const TBaseNode *node = NodeByID(link.TopicID);
            const auto *topic = dynamic_cast<const TTopicNode *>(node);
            if (!node)
                add(TProblemKind::LinkToMissingTopic,
                    QStringLiteral("leads to a topic that does not exist"));
            else if (!topic)
                add(TProblemKind::LinkToLinkNode,
                    QStringLiteral("leads to the web link %1, which has no page")
                        .arg(Quoted(node->Caption())));
            else if (!topic->TopicWithText())
                add(TProblemKind::LinkToEmptyTopic,
                    QStringLiteral("leads to the topic %1, which has no text")
                        .arg(Quoted(topic->Caption())));
            else if (link.HasAnchor && !AnchorsOf(*topic).contains(AnchorName(link.Anchor)))
                add(TProblemKind::LinkToMissingAnchor,
                    QStringLiteral("leads to the anchor %1, which the topic %2 does not hold")
                        .arg(Quoted(link.Anchor), Quoted(topic->Caption())));
            break;
        }
        case TLinkKind::Navigation: {
            // Uses the exporters' own resolution, so the check agrees with what the pages will
            // link to.
            const TTopicNode *topic = ResolveNavigation(row, use.Target, link.Navigation);
            if (!topic)
                add(TProblemKind::NavigationToNothing,
                    QStringLiteral("to the %1 topic leads nowhere from here")
                        .arg(NavigationName(link)));
            else if (!topic->TopicWithText())
                add(TProblemKind::NavigationToEmptyTopic,
                    QStringLiteral("to the %1 topic leads to %2, which has no text")
                        .arg(NavigationName(link), Quoted(topic->Caption())));
            break;
        }
        case TLinkKind::Unknown:
            add(TProblemKind::UnknownLinkTarget,
                QStringLiteral("has a target of no known kind: %1").arg(Quoted(use.Target)));
            break;
        // Web, e-mail and file targets point outside the project and are not checked.
        case TLinkKind::Internet:
        case TLinkKind::Email:
        case TLinkKind::FileLink:
            break;
        }
    }

    // The exporters' own resolution. The targets that do not depend on
    // where they stand walk the whole tree, so each is resolved once.
    const TTopicNode *ResolveNavigation(const TTocRow &row, const QString &target, TNavigation mode)
    {
        // Parent, previous and next depend on the current row, so they are resolved every time.
        // Other modes are cached per mode after the first lookup, including when that lookup finds
        // nothing.
        const QStringList fields = ReadCommaText(target);
        if (mode == TNavigation::Parent || mode == TNavigation::Previous ||
            mode == TNavigation::Next)
            return ResolveTarget(fields, m_project, &row);
        const auto known = m_navigation.find(mode);
        if (known != m_navigation.end())
            return known->second;
        const TTopicNode *topic = ResolveTarget(fields, m_project, &row);
        m_navigation.emplace(mode, topic);
        return topic;
    }

    // An empty set for a topic that was never scanned.
    QSet<QString> AnchorsOf(const TTopicNode &topic) const { return m_scans.value(&topic).Anchors; }

    void CheckKeywords()
    {
        const TProjectNode *project = m_project.ProjectNode();
        const TKeywordIndex *index = project ? project->KeywordIndex() : nullptr;
        // Nothing is checked without a project node or a keyword index.
        if (!index)
            return;
        // The compile takes the keywords from the live tree while one is
        // bound, and from the stored stream otherwise.
        TKeywordTree stored;
        const TKeywordTree *tree = index->KeywordTree();
        if (!tree) {
            if (index->Stream().isEmpty())
                return;
            try {
                // A stream that cannot be read gives one problem, and no keyword is checked.
                ReadKeywordStream(index->Stream(), stored);
            } catch (const EFolivantError &error) {
                m_keywordProblems.push_back(Problem(
                    *project, TProblemKind::UnreadableKeywordIndex,
                    QStringLiteral("the keyword index cannot be read: %1").arg(error.Message())));
                return;
            }
            // Stored lives until this function returns, which covers every use of tree.
            tree = &stored;
        }
        // Each top-level row's descendants are walked by CheckKeywordRows.
        for (int i = 0; i < tree->TopLevelCount(); ++i)
            CheckKeywordRows(*tree->TopLevel(i), *project);
    }

    // Depth first: each child's topics are checked before its own children. A missing topic is
    // reported on the project node; a topic without text is reported on the topic itself, so its
    // place is Topic.
    void CheckKeywordRows(const TKeywordRow &parent, const TProjectNode &project)
    {
        for (int i = 0; i < parent.ChildCount(); ++i) {
            const TKeywordRow &row = *parent.Child(i);
            const QString keyword = Quoted(row.Data().Keyword);
            for (const QString &id : row.Data().Topics) {
                const auto *topic = dynamic_cast<const TTopicNode *>(NodeByID(id));
                if (!topic)
                    m_keywordProblems.push_back(
                        Problem(project, TProblemKind::KeywordToMissingTopic,
                                QStringLiteral("the keyword %1 is linked to a topic that does "
                                               "not exist")
                                    .arg(keyword)));
                else if (!topic->TopicWithText())
                    m_keywordProblems.push_back(
                        Problem(*topic, TProblemKind::KeywordToEmptyTopic,
                                QStringLiteral("the keyword %1 is linked to this topic, which "
                                               "has no text")
                                    .arg(keyword)));
            }
            CheckKeywordRows(row, project);
        }
    }

    // Borrowed for the whole check.
    const TProject &m_project;
    // The rows that hold a node, in TOC order.
    std::vector<const TTocRow *> m_rows;
    // Upper-case ID to the first node in TOC order that has it.
    QHash<QString, const TBaseNode *> m_byID;
    // Upper-case topic ID to its first holder.
    QHash<QString, const TBaseNode *> m_topicIDs;
    // ContextNbKey to its first holder.
    QHash<QString, const TBaseNode *> m_contextNbs;
    // One scan per topic with text, keyed by its node.
    QHash<const TBaseNode *, TDocumentScan> m_scans;
    // Cached results of the navigation modes that do not depend on the row.
    std::map<TNavigation, const TTopicNode *> m_navigation;
    // Decoding results keyed by picture bytes.
    QHash<QByteArray, bool> m_decodable;
    // Node problems grouped by row, in the order they were added until Run sorts them.
    QHash<const TTocRow *, std::vector<TProjectProblem>> m_problems;
    // Problems found while reading the keyword index.
    std::vector<TProjectProblem> m_keywordProblems;
};

void TDocumentScanner::Run(int position, const QTextCharFormat &format, const QString &text)
{
    // Shown is the text used in messages. A two-character run of the image "logo" shows as
    // "[logo][logo]"; an item shows its text once per character.
    QString shown = text;
    if (format.isImageFormat()) {
        const QString name = format.toImageFormat().name();
        shown = QStringLiteral("[%1]").arg(name).repeated(text.size());
        // A picture is checked only on its first use that still has bytes stored. Later uses, and
        // names the document holds no bytes for, are skipped.
        const auto unchecked = m_pictures.find(name);
        if (unchecked != m_pictures.end()) {
            if (!m_check.IsDecodable(*unchecked))
                m_check.Add(m_row, TProblemKind::UndecodablePicture,
                            QStringLiteral("the picture %1 cannot be decoded").arg(Quoted(name)),
                            position);
            m_pictures.erase(unchecked);
        }
    } else if (const auto item = TRVfvtBaseItem::FromFormat(format)) {
        shown = item->Text().repeated(text.size());
        // Anchors are stored in AnchorName form, so CheckLink can compare them directly.
        if (item->TypeNumber() == rvsAnchorItem)
            m_scan.Anchors.insert(AnchorName(item->Text()));
        else if (item->TypeNumber() == rvsVariableItem && !m_check.IsVariable(item->Text()))
            m_check.Add(m_row, TProblemKind::UnknownVariable,
                        QStringLiteral("the variable %1 is not defined in the project")
                            .arg(Quoted(item->Text())),
                        position);
    }

    // A link is a run of text with one target, within a paragraph.
    const QString target = format.isAnchor() ? format.anchorHref() : QString();
    // A run without a target ends the current link. A run with the same target as the previous run
    // extends that link. Any other target starts a new link at this run's position.
    if (target.isEmpty()) {
        m_link = nullptr;
    } else if (m_link && m_link->Target == target) {
        m_link->Text += shown;
    } else {
        m_scan.Links.push_back({target, shown, position});
        // The pointer stays valid until the next push_back, and that branch always replaces it.
        m_link = &m_scan.Links.back();
    }
}

} // namespace

std::vector<TProjectProblem> CheckProject(const TProject &project)
{
    // A fresh check on each call, so no cache or result carries over between calls.
    return TProjectCheck(project).Run();
}

QString ProblemPlace(const TProjectProblem &problem)
{
    switch (problem.Place) {
    case TProblemPlace::Project:
        return QStringLiteral("Project ") + Quoted(problem.Caption);
    case TProblemPlace::Link:
        return QStringLiteral("Link ") + Quoted(problem.Caption);
    case TProblemPlace::Topic:
        break;
    }
    // Gives Topic "Caption" (ID) when the topic has a topic ID, and Topic "Caption" when it has
    // none.
    return problem.TopicID.isEmpty()
               ? QStringLiteral("Topic %1").arg(Quoted(problem.Caption))
               : QStringLiteral("Topic %1 (%2)").arg(Quoted(problem.Caption), problem.TopicID);
}

QString ProblemLogText(const TProjectProblem &problem)
{
    // Starts with a space and ends with a full stop, for example " Link "Home": the address ... is
    // not a valid address.".
    return u' ' + ProblemPlace(problem) + QStringLiteral(": ") + problem.What + u'.';
}

QString ProblemLine(const QString &projectFile, const TProjectProblem &problem)
{
    // The topic ID when there is one, otherwise the caption.
    const QString place = problem.TopicID.isEmpty() ? problem.Caption : problem.TopicID;
    return QStringLiteral("warning: %1: %2: %3").arg(projectFile, place, problem.What);
}

std::vector<TProjectProblem> RunProjectCheck(TProject &project, TOutputLog &log)
{
    log.AddLine(QStringLiteral("Checking the project"), tsTitleText, psDefault);
    // Commits the open editor's edits first, so the check sees what the author sees.
    project.CommitEditor();
    const std::vector<TProjectProblem> problems = CheckProject(project);
    for (const TProjectProblem &problem : problems)
        log.AddProblem(problem);
    // The verdict is psOK when there are no problems and psError otherwise, with the wording
    // singular for exactly one problem.
    if (problems.empty())
        log.AddLine(QStringLiteral("The project check found no problem"), tsTitleText, psOK);
    else
        log.AddLine(
            problems.size() == 1
                ? QStringLiteral("The project check found 1 problem")
                : QStringLiteral("The project check found %1 problems").arg(problems.size()),
            tsTitleText, psError);
    return problems;
}
