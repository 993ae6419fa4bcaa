// Values, ranges, texts and blocks of the device model.
#include "console/api/terlaimemapi.h"

#include "console/api/errout.h"
#include "console/api/namedaddress.h"
#include "console/api/terlaimemapiqobject.h"
#include "console/memory/synthmemory.h"

#include <QMutexLocker>
#include <QtMath>

namespace {

// Value-text kinds that are not the parameter's own display text.
enum ValueTextKind {
    // Kinds outside this list, 0 included, reach the default branch of MAPI_valueText and give the
    // parameter's own display text.
    kParamName = 1,
    kPartVoiceListText = 2,
    kBulkRequestName = 3,
    kBulkOutName = 4,
    kPartBankName = 5,
    kPartVoiceName = 6,
    kBankVoiceListText = 7,
};

// Parameters 0 to kLastAlwaysWrittenParameter of kPartElement skip the unchanged test in
// MAPI_setValue, so setting the value they already hold still reaches the facade.
bool AlwaysWritten(int element, int parameter)
{
    return element == TerlaIMemAPI::kPartElement && parameter >= 0
        && parameter <= TerlaIMemAPI::kLastAlwaysWrittenParameter;
}

} // namespace

int16_t TerlaIMemAPI::MAPI_blockCount(HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    SetErr(err, S_OK);
    // The count is narrowed to 16 bits; with no facade it is 0 and err still reads S_OK.
    return static_cast<int16_t>(facade_ ? facade_->GetBlockCount() : 0);
}

int32_t TerlaIMemAPI::MAPI_blockAttribute(int16_t block, HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    SetErr(err, S_OK);
    return facade_ ? facade_->GetBlockAttribute(block) : 0;
}

int16_t TerlaIMemAPI::MAPI_instanceCount(int16_t, HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    SetErr(err, S_OK);
    // The answer is one constant, whatever the unnamed argument holds.
    return NamedAddress::kInstanceCount;
}

int32_t TerlaIMemAPI::MAPI_defaultValue(int16_t, int16_t, int16_t, bool, HRESULT* err)
{
    SetErr(err, S_OK);
    return 0;
}

int32_t TerlaIMemAPI::MAPI_minValue(int16_t element, int16_t parameter, int16_t instance, HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    // The facade takes the instance before the parameter, the reverse of this interface. Both are
    // plain integers, so swapping them would still compile.
    const int value = facade_ ? facade_->GetMinValue(element, instance, parameter) : 0;
    SetErr(err, S_OK);
    return value;
}

int32_t TerlaIMemAPI::MAPI_maxValue(int16_t element, int16_t parameter, int16_t instance, HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    const int value = facade_ ? facade_->GetMaxValue(element, instance, parameter) : 0;
    SetErr(err, S_OK);
    return value;
}

int32_t TerlaIMemAPI::MAPI_getValue(int16_t element, int16_t parameter, int16_t instance, int32_t, HRESULT* err)
{
    QMutexLocker lock(&apiLock());
    const int value = facade_ ? facade_->GetValue(element, instance, parameter) : 0;
    SetErr(err, S_OK);
    return value;
}

// An unchanged value ends early with S_OK: no dirty mark, no write and no notification. Otherwise
// the compare, the write and the notification share one hold of the API lock, so no other thread
// that takes the lock can change the value between them.
HRESULT TerlaIMemAPI::MAPI_setValue(int16_t element, int16_t parameter, int16_t instance, int32_t value, int32_t flags,
                                    int32_t)
{
    // The local bit is cleared before the facade sees the flags. SetValue gets the address of this
    // copy, so the caller's own argument is unaffected whatever it does there.
    flags &= ~kLocalFlag;
    QMutexLocker lock(&apiLock());
    // MAPI_getValue takes the same lock again on this thread, so apiLock() has to be recursive.
    const int current = MAPI_getValue(element, parameter, instance, 0, nullptr);
    if (value == current && !AlwaysWritten(element, parameter))
        return S_OK;
    HRESULT result = S_OK;
    // The document is marked before the write, so the mark does not depend on SetValue's result.
    if (companion_)
        companion_->DSL_setDocumentDirty(true);
    if (facade_) {
        result = facade_->SetValue(element, instance, parameter, value, &flags) ? S_OK : E_FAIL;
        if (companion_)
            companion_->dirty(true);
    }
    // S_OK from MAPI_blocked means that notifications are held back; any other result lets them
    // through.
    if (MAPI_blocked() != S_OK)
        notifyObservers(element, parameter, instance);
    return result;
}

int32_t TerlaIMemAPI::MAPI_writeFlags(HRESULT* err)
{
    SetErr(err, S_OK);
    return -1;
}

int32_t TerlaIMemAPI::MAPI_extraFlags(HRESULT* err)
{
    SetErr(err, E_FAIL);
    return 0;
}

int32_t TerlaIMemAPI::MAPI_localFlags(HRESULT* err)
{
    SetErr(err, S_OK);
    // This is the bit that MAPI_setValue strips from its flags and that
    // TerlaMemAPITask::alertBlock puts in its mask.
    return kLocalFlag;
}

// One shared bit is enough: mask 0x06 against byte 0x04 leaves 0x04 and gives S_OK, while mask
// 0x03 leaves 0 and gives E_FAIL. Without a facade the byte is 0, so no mask matches.
HRESULT TerlaIMemAPI::MAPI_testBlockByte(int16_t block, int16_t position, int32_t, uint32_t mask, int32_t)
{
    MAPI_lock(true);
    const int byte = facade_ ? facade_->GetBlockDataByte(block, position) : 0;
    MAPI_lock(false);
    return (mask & static_cast<uint32_t>(byte)) != 0 ? S_OK : E_FAIL;
}

int32_t TerlaIMemAPI::MAPI_valueFromDisplay(int32_t, float number, HRESULT* err)
{
    // The table id names no parameter, so no display style can turn the number back into
    // a value: the caller is told, and a caller that writes anyway writes the number as
    // typed rather than 0.
    SetErr(err, E_NOTIMPL);
    // Rounding goes to the nearest integer: 63.6 comes back as 64.
    return qRound(number);
}

HRESULT TerlaIMemAPI::MAPI_valueText(int16_t instance, int32_t kind, QString* text, QPixmap*, int32_t value, int32_t,
                                     int16_t element, int16_t parameter)
{
    if (!text)
        return E_POINTER;
    QMutexLocker lock(&apiLock());
    *text = QString();
    // The text was emptied first, so without a facade the caller gets an empty string with S_OK
    // and not its old contents.
    if (!facade_)
        return S_OK;
    switch (kind) {
    case kParamName:
        facade_->GetParamName(element, instance, parameter, text);
        break;
    case kPartVoiceListText:
        facade_->GetPartVoiceListText(instance, value, text);
        break;
    case kBulkRequestName:
        facade_->GetBulkReqName(value, text);
        break;
    case kBulkOutName:
        facade_->GetBulkOutName(value, text);
        break;
    case kPartBankName:
        facade_->GetPartBankName(instance, text);
        break;
    case kPartVoiceName:
        facade_->GetPartVoiceName(instance, value, text);
        break;
    case kBankVoiceListText:
        // This kind ignores the instance and passes the parameter ahead of the element, unlike the
        // other calls here.
        facade_->GetBankVoiceListText(0, value, parameter, element, text);
        break;
    default:
        // When the facade has no text for the value, the plain decimal number stands in, so 12
        // reads as "12".
        if (!facade_->GetValueText(element, instance, parameter, text, value))
            *text = QString::number(value);
    }
    return S_OK;
}

int32_t TerlaIMemAPI::MAPI_sampleRate(HRESULT* err)
{
    SetErr(err, S_OK);
    return kSampleRate;
}

bool TerlaIMemAPI::MAPI_pasteCompatible(int16_t, int16_t, int32_t, HRESULT* err)
{
    SetErr(err, S_OK);
    return false;
}

HRESULT TerlaIMemAPI::MAPI_hasValueText(int16_t element, int16_t parameter, int16_t instance, bool* hasText,
                                        bool* flag2)
{
    if (!hasText || !flag2)
        return E_POINTER;
    QMutexLocker lock(&apiLock());
    *hasText = true;
    *flag2 = true;
    // Both flags are preset to true, which is what a caller without a facade sees beside E_FAIL.
    // The second flag is inverted only after a success.
    if (!facade_ || !facade_->HasValueText(element, instance, parameter, hasText, flag2))
        return E_FAIL;
    *flag2 = !*flag2;
    return S_OK;
}

int32_t TerlaIMemAPI::MAPI_blockInfo(int16_t block, int32_t* flagByte, int32_t* extra)
{
    QMutexLocker lock(&apiLock());
    // The block's second word and attribute byte are never filled.
    if (flagByte)
        *flagByte = 0;
    if (extra)
        *extra = 0;
    // TerlaMemAPITask::alertBlock takes this result as the number of parameters to walk.
    return facade_ ? facade_->GetBlockInfo(block) : 0;
}

int32_t TerlaIMemAPI::MAPI_byteAt(const uint8_t* data, int32_t position)
{
    QMutexLocker lock(&apiLock());
    // Only null and negative positions are refused. No length is passed in, so the caller must
    // keep the position inside the data.
    if (!data || position < 0)
        return 0;
    return CSynthMemory::ByteAt(data, position);
}

HRESULT TerlaIMemAPI::MAPI_paramAddress(int16_t block, int32_t n, uint8_t* address3)
{
    if (!address3)
        return E_POINTER;
    QMutexLocker lock(&apiLock());
    // S_FALSE passes a SUCCEEDED test, so callers must compare with S_OK, as alertBlock does,
    // before they use the bytes.
    return facade_ && facade_->GetParamAddress(block, n, address3) ? S_OK : S_FALSE;
}
