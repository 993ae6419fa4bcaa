#pragma once
// The copy record of one parameter: the identity word of the parameter it came from, and
// its value, as two 32-bit integers.
#include "rack_xdk21_memapi_export.h"

#include <cstdint>

class QDataStream;
class TMemProxy;

class RACK_XDK21_MEMAPI_EXPORT TParamInfoWriter {
public:
    // Identity -1 takes the proxy's own: its element in the high and its parameter in the
    // low 16 bits. Writes nothing without a stream.
    TParamInfoWriter(TMemProxy& proxy, int value, QDataStream* stream, short identity);

    static int32_t identityOf(const TMemProxy& proxy);
};

class RACK_XDK21_MEMAPI_EXPORT TParamInfoReader {
public:
    // Reads one record; a null stream or one that ends early gives no record.
    explicit TParamInfoReader(QDataStream* stream);

    bool isValid() const { return valid_; }
    int32_t identity() const { return identity_; }
    int32_t value() const { return value_; }

private:
    bool valid_ = false;
    int32_t identity_ = 0;
    int32_t value_ = 0;
};
