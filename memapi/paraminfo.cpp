/*
 * Writes and reads a parameter's copy record, identity first and value second, an order both sides
 * must keep.
 */
#include "memapi/paraminfo.h"

#include "memapi/memproxy.h"

#include <QDataStream>

TParamInfoWriter::TParamInfoWriter(TMemProxy& proxy, int value, QDataStream* stream, short identity)
{
    if (!stream)
        return;
    *stream << qint32(identity == -1 ? identityOf(proxy) : identity) << qint32(value);
}

int32_t TParamInfoWriter::identityOf(const TMemProxy& proxy)
{
    // The uint16_t casts keep a negative parameter from spreading into the element half: element 2
    // and parameter 5 give 0x00020005.
    return static_cast<int32_t>((uint32_t(uint16_t(proxy.element)) << 16) | uint16_t(proxy.parameter));
}

TParamInfoReader::TParamInfoReader(QDataStream* stream)
{
    if (!stream)
        return;
    qint32 identity = 0;
    qint32 value = 0;
    *stream >> identity >> value;
    if (stream->status() != QDataStream::Ok)
        return;
    valid_ = true;
    identity_ = identity;
    value_ = value;
}
