#pragma once
// Message types and the byte templates of the device's messages, from a map's definition file.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One message type: the format index of each kind of message.
struct MIDI_TYPE {
    uint8_t paramFormat = 0;    // parameter change
    uint8_t spareFormat = 0;    // named by the definition, used by nothing
    uint8_t requestFormat = 0;  // bulk request
    uint8_t dumpFormat = 0;     // bulk dump, and what incoming dumps are checked against
};
static_assert(sizeof(MIDI_TYPE) == 4, "one byte per format index");

// Kinds of message a format builds.
enum MidiKind : uint8_t {
    kMidiSysEx = 0,
    kMidiChannel = 1,
    kMidiChannel2 = 2,
    kMidiShort = 3,
    kMidiSysExWithRule = 4,
};

struct MIDI_FRMT {
    uint8_t midi_type = 0;
    QByteArray tmpl;  // the template bytes, shared by every copy
    short len = 0;
    short device_num_pos = 0;
    short byte_count_pos = -1;
    short adrs_pos = 0;
    short checksum_start = -1;
    uint8_t checksum_count = 0;
    int header = 0;
    short adrsLen = 0;
    int modify_flag = 0;
    short data_pos = 0;
    short data_len_status = 0;
    short data_status = 0;
    short data_offset = 0;
};

class RACK_XDK21_CONSOLE_EXPORT CMidiFormat {
public:
    CMidiFormat() = default;
    virtual ~CMidiFormat();

    CMidiFormat(const CMidiFormat&) = delete;
    CMidiFormat& operator=(const CMidiFormat&) = delete;

    // Sections "midi_format" and "midi_format_list" and the format sections they name.
    // False, with the tables empty, on any missing or ill-fitting entry.
    bool LoadMidiFormats(const QString& path);

    int MidiTypeCount() const { return int(m_types.size()); }
    int FormatCount() const { return int(m_formats.size()); }
    // Zeroed records for an index out of range.
    MIDI_TYPE GetMidiType(int i) const;
    MIDI_FRMT GetMidiFormat(int i) const;
    // Address bytes of the type's parameter format; 0 for a type out of range.
    short AddressLength(int type) const;

    // Bytes of a message of `format` with `dataLength` data bytes; 0 means no message.
    static int MessageLength(const MIDI_FRMT& format, int dataLength);

    const QString& Path() const { return m_path; }

private:
    bool LoadTypes(const QString& path);
    bool LoadFormats(const QString& path);
    bool TypesNameFormats() const;

    std::vector<MIDI_TYPE> m_types;
    std::vector<MIDI_FRMT> m_formats;
    QString m_path;
};

// Two's complement of the byte sum, 7 bits.
RACK_XDK21_CONSOLE_EXPORT uint8_t SysExChecksum(const uint8_t* bytes, int count);
