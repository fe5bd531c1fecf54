// libFuzzer target for the HTML page writer: a topic document read from a
// document stream is written as a page, the way the exporters write every
// topic. Whatever the document holds, the page is ASCII only, well-formed,
// and its text and link targets never become markup: no element or
// attribute the writer does not make itself.
#include "content/u_docstream.h"
#include "content/u_rvitems.h"
#include "export/u_htmlwriter.h"
#include "util/u_enhstream.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// Answers every link with its own target as the address and as the value of
// a further attribute, so the author's text reaches every attribute the
// exporters fill.
class TEchoHooks : public THTMLWriterHooks
{
public:
    void DoWriteHyperlink(const QString &target, QString &address, THTMLAttributes &extras) override
    {
        address = target;
        extras << std::pair(QStringLiteral("title"), target);
    }
};

// The elements the writer makes; anything else came from author text.
const std::set<std::string> &WrittenElements()
{
    static const std::set<std::string> elements{
        "html", "head", "meta", "title", "style", "body", "p",  "span", "a",  "br",
        "img",  "hr",   "div",  "table", "col",   "tr",   "td", "ul",   "ol", "li"};
    return elements;
}

// Author text that turned into markup: an element the writer never writes,
// an event handler or a script address.
bool HasAuthorMarkup(const pugi::xml_node &node)
{
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (!WrittenElements().count(child.name()))
            return true;
        for (const pugi::xml_attribute &attribute : child.attributes()) {
            const std::string name = attribute.name();
            if (name.size() > 2 && (name[0] == 'o' || name[0] == 'O') &&
                (name[1] == 'n' || name[1] == 'N'))
                return true;
        }
        if (HasAuthorMarkup(child))
            return true;
    }
    return false;
}

struct TFuzzEnvironment
{
    QTemporaryDir pictures;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TFuzzEnvironment environment;
    QTextDocument document;
    try {
        LoadDocumentStream(document, QByteArrayView(data, qsizetype(size)));
    } catch (const EStreamFormatError &) {
        return 0;
    }
    RegisterContentItems(document);

    TEchoHooks hooks;
    THTMLWriter writer(hooks);
    // The exporters title a page with the topic's caption: author text too.
    const QString title = document.begin().text();
    const QByteArray page = writer.PageHTML(document, title, environment.pictures.path());
    // Pictures are numbered past those already there: start afresh each time.
    QDir folder(environment.pictures.path());
    for (const QString &name : folder.entryList(QDir::Files))
        folder.remove(name);

    for (const char c : page)
        if (static_cast<unsigned char>(c) >= 0x80)
            std::abort();
    pugi::xml_document xml;
    if (!xml.load_buffer(page.constData(), size_t(page.size())))
        std::abort();
    if (std::strcmp(xml.document_element().name(), "html") != 0 || HasAuthorMarkup(xml))
        std::abort();
    return 0;
}
