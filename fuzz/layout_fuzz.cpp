// A window layout comes back inside the host's project: reading it must stop at what the
// stream holds, keep whole records only and accept only the values a layout holds.
#include "shell/cuserinterfaceserver.h"

#include <QDataStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CUserInterfaceServer server(nullptr);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_3_3);
    server.UI_loadLayout(stream);
    return 0;
}
