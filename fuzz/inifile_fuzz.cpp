// Definition files come from the data folder and may be edited by hand: the parser
// and the token operations must survive any bytes.
#include "console/definitions/inifiledata.h"
#include "console/definitions/inifilejob.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString ScratchFile()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("fuzz.tpm"));
}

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
    const QString path = ScratchFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CIniFileData parsed;
    ParseIniFile(path, &parsed);

    CIniFileJob tokens(QString{});
    for (const auto& [key, entry] : parsed.entries) {
        if (entry.value.isNull())
            continue;
        WalkTokens(tokens, entry.value);
        FindKey(parsed, QByteArrayLiteral("[size]"), key, 3);
    }
    return 0;
}
