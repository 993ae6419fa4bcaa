#pragma once
// A stored voice as a library record: its blocks in the order of a bank block list,
// back to back.
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <cstdint>

class CPrmCtrl;

// Stored voice (category, voice) into the `size` bytes at `record`; stops at the first
// block that the voice does not hold or that would pass the end.
RACK_XDK21_CONSOLE_EXPORT void BuildVoiceRecord(CPrmCtrl& map, int blockList, int category, int voice, uint8_t* record,
                                                int size);
// The same from an image of the category (a stored voice's or its default image).
RACK_XDK21_CONSOLE_EXPORT void BuildImageRecord(CPrmCtrl& map, int blockList, int category, const QByteArray& image,
                                                uint8_t* record, int size);
// The record into stored voice (category, voice); a block the map does not know ends it.
RACK_XDK21_CONSOLE_EXPORT void StoreVoiceRecord(CPrmCtrl& map, int blockList, int category, int voice,
                                                const uint8_t* record, int size);
// Bytes of a record of the list: the sum of its blocks' sizes, up to the first unknown block.
RACK_XDK21_CONSOLE_EXPORT int VoiceRecordSize(CPrmCtrl& map, int blockList);
// Block j of bank block list `list`.
RACK_XDK21_CONSOLE_EXPORT bool BankBlockAddress(const CPrmCtrl& map, int list, int j, QByteArray* address, int* type);
