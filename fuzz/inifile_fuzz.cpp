// Definition files come from the data folder and may be edited by hand: the parser
// and the token operations must survive any bytes.
#include "console/definitions/inifiledata.h"
#include "console/definitions/inifilejob.h"

#include <cstddef>
#include <cstdint>

namespace {

void WalkTokens(CIniFileJob& job, const QByteArray& text)
{
    char token[16];
    if (!job.FirstToken(text.constData(), kRowDelimiters, token))
        return;
    for (int i = 0; i < 64 && job.NextToken(token); ++i)
        job.NextTokenHex();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIniFileData parsed;
    ParseIniText(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), &parsed);

    CIniFileJob tokens(QString{});
    for (const auto& [key, entry] : parsed.entries) {
        if (entry.value.isNull())
            continue;
        WalkTokens(tokens, entry.value);
        FindKey(parsed, QByteArrayLiteral("[size]"), key, 3);
    }
    return 0;
}
