/*
 * Converts between a stored voice and a packed record by walking a bank block list in order, with
 * a running position in the record. Building takes each block's length from the voice image, while
 * storing and sizing take it from the map's block table, so a record reads back correctly only
 * where the two agree. A block that cannot be resolved ends the walk, because the position of the
 * blocks behind it would be unknown.
 */
#include "console/documents/voicerecord.h"

#include "console/map/prmctrl.h"

#include <cstring>

namespace {

const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

}  // namespace

void BuildVoiceRecord(CPrmCtrl& map, int blockList, int category, int voice, uint8_t* record, int size)
{
    int imageSize = 0;
    const uint8_t* image = map.GetVoiceImage(category, voice, &imageSize);
    // The raw-data array borrows the map's bytes without copying, which is enough as it is used
    // only during this call. Without an image the record is left untouched.
    if (image)
        BuildImageRecord(map, blockList, category, QByteArray::fromRawData(reinterpret_cast<const char*>(image), imageSize),
                         record, size);
}

void BuildImageRecord(CPrmCtrl& map, int blockList, int category, const QByteArray& image, uint8_t* record, int size)
{
    int at = 0;
    for (int b = 0; b < map.BlkAdrs().GetAdrsCount(blockList); ++b) {
        const LIBVCEDATA_ADRS block = map.BlkAdrs().GetAdrs(blockList, b);
        int offset = 0;
        int length = 0;
        if (!map.VceMem().LocateImageRecord(category, Bytes(block.address), &offset, &length) || at + length > size ||
            offset + length > image.size())
            return;
        std::memcpy(record + at, image.constData() + offset, size_t(length));
        at += length;
    }
}

void StoreVoiceRecord(CPrmCtrl& map, int blockList, int category, int voice, const uint8_t* record, int size)
{
    int at = 0;
    for (int b = 0; b < map.BlkAdrs().GetAdrsCount(blockList); ++b) {
        const LIBVCEDATA_ADRS block = map.BlkAdrs().GetAdrs(blockList, b);
        const BLK* blk = map.EditorBlk().FindBlock(block.type, Bytes(block.address));
        if (!blk || blk->size <= 0 || at + blk->size > size)
            return;
        // Blocks of 64 and 32 bytes are read at 0 and 64. Blocks stored before a stop stay stored.
        map.VceMem().StoreVoiceParam(category, voice, Bytes(block.address), record + at, blk->size);
        at += blk->size;
    }
}

int VoiceRecordSize(CPrmCtrl& map, int blockList)
{
    int size = 0;
    for (int b = 0; b < map.BlkAdrs().GetAdrsCount(blockList); ++b) {
        const LIBVCEDATA_ADRS block = map.BlkAdrs().GetAdrs(blockList, b);
        const BLK* blk = map.EditorBlk().FindBlock(block.type, Bytes(block.address));
        if (!blk)
            break;
        size += blk->size;
    }
    return size;
}

bool BankBlockAddress(const CPrmCtrl& map, int list, int j, QByteArray* address, int* type)
{
    if (j < 0 || j >= map.BlkAdrs().GetAdrsCount(list))
        return false;
    const LIBVCEDATA_ADRS block = map.BlkAdrs().GetAdrs(list, j);
    *address = block.address;
    *type = block.type;
    return true;
}
