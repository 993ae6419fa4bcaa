#pragma once
// What the header items of stored voices read from their parameter map: the voice
// memory, the value encodings, the display styles and the copy rules.
#include <QByteArray>
#include <QString>

#include <cstdint>

// A parameter's bytes inside a stored voice's image.
struct VOICE_PARAM_VIEW {
    const uint8_t* bytes = nullptr;
    int size = 0;       // the parameter's size
    int available = 0;  // bytes of the voice's image from `bytes` to its end
};

class IHeaderItemSource {
public:
    // The parameter of message type `type` at `address` in stored voice `voice` of `category`.
    virtual bool FindVoiceParam(int category, int voice, int type, const QByteArray& address,
                                VOICE_PARAM_VIEW* view) const = 0;
    // Device bytes to value bytes through the parameter's assign style.
    virtual bool DecodeParam(int type, const QByteArray& address, const QByteArray& device,
                             QByteArray* value) const = 0;
    // The display text of the parameter's display style; false when it has none.
    virtual bool GetValueText(int type, const QByteArray& address, const QByteArray& value, QString* text) const = 0;
    // Whether `address` is the address of the voice memory's entry `entry`.
    virtual bool IsEntryAddress(int entry, const QByteArray& address) const = 0;
    // The copy rules' memory offset of entry `entry`.
    virtual int MemoryOffset(int entry) const = 0;
    // Big-endian value bytes through display style `style`.
    virtual QString FormatWithStyle(int style, const QByteArray& value) const = 0;
    virtual char NameTerminator() const = 0;

protected:
    ~IHeaderItemSource() = default;
};
