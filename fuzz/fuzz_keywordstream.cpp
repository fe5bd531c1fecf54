// Feeds arbitrary bytes to the keyword tree stream reader. A stream it
// accepts must survive writing and reading again unchanged.
#include "model/u_keywordstream.h"
#include "util/u_enhstream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TKeywordTree tree;
    try {
        ReadKeywordStream(QByteArrayView(data, qsizetype(size)), tree);
    } catch (const EStreamFormatError &) {
        return 0;
    }
    const QByteArray written = WriteKeywordStream(tree);
    TKeywordTree reread;
    ReadKeywordStream(written, reread); // a stream we wrote must read back
    if (WriteKeywordStream(reread) != written)
        std::abort();
    return 0;
}
