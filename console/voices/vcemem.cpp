/*
 * Moves voice data between the edit blocks, one stored byte image per voice, and buffers of the
 * caller. The rows of a category say at which offset each block's bytes lie in an image:
 * WriteBlocks and ReadBlocks copy whole rows, while Locate turns a parameter address into an image
 * offset for access to single parameters. Pairs of duplicate addresses let one parameter be
 * reached through another and let block contents be mirrored. The block set must be in place
 * before blocks or parameters are touched, since it is used without a null check, whereas the
 * owner is tested first.
 */
#include "console/voices/vcemem.h"

#include "console/blocks/editorblk.h"
#include "console/messages/midiformat.h"

#include <algorithm>
#include <cstring>

CVceMem::~CVceMem() = default;

// The category test comes first because the image count is read from that category's entry.
bool CVceMem::ValidVoice(int cat, int n) const
{
    return ValidCategory(cat) && n >= 0 && n < int(m_categories[size_t(cat)].images.size());
}

// A row ends where the next one begins, and the last ends with the image, so rows must be stored
// in ascending offset order. Offsets 0 and 40 in an image of 100 bytes give sizes 40 and 60.
int CVceMem::RowSize(const VCEMEM_INFO& info, size_t row) const
{
    const int end = row + 1 < info.blocks.size() ? info.blocks[row + 1].offset : info.imageSize;
    return end - info.blocks[row].offset;
}

BLK* CVceMem::RowBlock(const VCEMEM_ADRS& row)
{
    return m_blocks->FindBlock(row.type, reinterpret_cast<const uint8_t*>(row.address.constData()));
}

// The category row whose block holds the address; the parameter's instance record must
// lie inside the row's part of the image.
bool CVceMem::Locate(const VCEMEM_INFO& info, const uint8_t* address, Location* location)
{
    if (address == nullptr)
        return false;
    for (size_t r = 0; r < info.blocks.size(); ++r) {
        const VCEMEM_ADRS& row = info.blocks[r];
        BLK* blk = RowBlock(row);
        // Resolved anew for each row because the row's type takes part in the lookup.
        const PARAM_REF ref = m_blocks->Resolve(row.type, address);
        if (blk == nullptr || !ref.IsValid() || ref.blk != blk)
            continue;
        const int record = blk->size;
        const int recordStart = ref.index * record;
        // With records of 20 bytes and a row of 60, index 2 ends at 60 and fits, while index 3
        // would end at 80 and fails. The search stops here, as the block has already matched.
        if (record <= 0 || ref.prm->offset + ref.prm->size > record || recordStart + record > RowSize(info, r))
            return false;
        // A row at 100, record start 40 and parameter offset 5 give image offset 145.
        location->offset = row.offset + recordStart + ref.prm->offset;
        location->param.size = ref.prm->size;
        location->param.recordLength = record;
        location->param.room = record - ref.prm->offset;
        return true;
    }
    return false;
}

// The image must hold the category's full image size, because only the row and block sizes limit
// the copy. Without allImages the blocks' initial and third images keep their contents.
void CVceMem::WriteBlocks(const VCEMEM_INFO& info, const uint8_t* image, bool allImages)
{
    for (size_t r = 0; r < info.blocks.size(); ++r) {
        BLK* blk = RowBlock(info.blocks[r]);
        if (blk == nullptr)
            continue;
        const uint8_t* from = image + info.blocks[r].offset;
        const int count = std::min(RowSize(info, r), blk->MemSize);
        std::memcpy(blk->current.data(), from, size_t(count));
        if (allImages) {
            std::memcpy(blk->initial.data(), from, size_t(count));
            std::memcpy(blk->third.data(), from, size_t(count));
        }
    }
}

// Bytes of a row without a block, or beyond the block's memory, are left as they were in the
// image.
void CVceMem::ReadBlocks(const VCEMEM_INFO& info, uint8_t* image)
{
    for (size_t r = 0; r < info.blocks.size(); ++r) {
        const BLK* blk = RowBlock(info.blocks[r]);
        if (blk == nullptr)
            continue;
        const int count = std::min(RowSize(info, r), blk->MemSize);
        std::memcpy(image + info.blocks[r].offset, blk->current.constData(), size_t(count));
    }
}

// Categories marked current are refused here and in StoreVoice, before an image is indexed.
int CVceMem::LoadVoice(int cat, int n, bool allImages)
{
    if (!ValidVoice(cat, n) || m_categories[size_t(cat)].current)
        return 0;
    const VCEMEM_INFO& info = m_categories[size_t(cat)];
    WriteBlocks(info, reinterpret_cast<const uint8_t*>(info.images[size_t(n)].constData()), allImages);
    // Has to follow WriteBlocks, since it copies from the second blocks that were just filled onto
    // the first ones.
    ApplyDuplicateBlocks(1);
    return 1;
}

int CVceMem::StoreVoice(int cat, int n)
{
    if (!ValidVoice(cat, n) || m_categories[size_t(cat)].current)
        return 0;
    VCEMEM_INFO& info = m_categories[size_t(cat)];
    ReadBlocks(info, reinterpret_cast<uint8_t*>(info.images[size_t(n)].data()));
    return 1;
}

int CVceMem::GetCategoryEditImage(int cat, QByteArray* image)
{
    if (!ValidCategory(cat) || image == nullptr)
        return 0;
    const VCEMEM_INFO& info = m_categories[size_t(cat)];
    // Sets the size and zeroes everything, so that bytes ReadBlocks skips have a defined value.
    image->fill('\0', info.imageSize);
    ReadBlocks(info, reinterpret_cast<uint8_t*>(image->data()));
    return 1;
}

// Takes only an image of exactly the category's size and changes the blocks' current images alone.
// No duplicate blocks are applied, unlike in LoadVoice.
int CVceMem::SetCategoryEditImage(int cat, const QByteArray& image)
{
    if (!ValidCategory(cat) || m_categories[size_t(cat)].current
        || image.size() != m_categories[size_t(cat)].imageSize)
        return 0;
    WriteBlocks(m_categories[size_t(cat)], reinterpret_cast<const uint8_t*>(image.constData()), false);
    return 1;
}

// The position reported by the owner, not its category value, is the index into the categories
// here. Without a current voice the output is left untouched.
void CVceMem::GetEditVoiceImage(QByteArray* image, bool withBoard)
{
    int category = 0, position = 0, number = 0;
    if (m_owner == nullptr || m_owner->GetCurrentVoice(&category, &position, &number) == -1)
        return;
    QByteArray* out = image != nullptr ? image : &m_editImage;
    if (!GetCategoryEditImage(position, out) || !withBoard)
        return;
    QByteArray board;
    // When packing fails, the result is just the category image, without a board part.
    if (m_owner->PackBoardData(&board))
        out->append(board);
}

void CVceMem::SetEditVoiceImage(const QByteArray* image, bool withBoard)
{
    int category = 0, position = 0, number = 0;
    if (m_owner == nullptr || m_owner->GetCurrentVoice(&category, &position, &number) == -1
        || !ValidCategory(position))
        return;
    const QByteArray& in = image != nullptr ? *image : m_editImage;
    const VCEMEM_INFO& info = m_categories[size_t(position)];
    const int boardSize = withBoard ? m_owner->BoardDataSize() : 0;
    // The exact size is checked before anything changes, so a mismatch leaves both the board and
    // the blocks alone.
    if (in.size() != info.imageSize + boardSize)
        return;
    // The board is deselected before the blocks change and its own data is unpacked only after
    // them; keep this order.
    if (withBoard)
        m_owner->DeselectBoard();
    WriteBlocks(info, reinterpret_cast<const uint8_t*>(in.constData()), false);
    if (withBoard)
        m_owner->UnpackBoardData(in.mid(info.imageSize));
}

uint8_t* CVceMem::GetVoiceImage(int cat, int n, int* size)
{
    if (!ValidVoice(cat, n))
        return nullptr;
    VCEMEM_INFO& info = m_categories[size_t(cat)];
    if (size != nullptr)
        *size = info.imageSize;
    // Points into the stored image itself, so writing through it changes the voice. The pointer
    // must not be used after the image is replaced, as InitVoice does.
    return reinterpret_cast<uint8_t*>(info.images[size_t(n)].data());
}

// The source category only has to exist; the size is measured against the target category. Surplus
// bytes are ignored, and the copied name may then be altered to stay unique in the target.
int CVceMem::SetVoiceImage(int sourceCat, const uint8_t* image, int size, int cat, int n)
{
    if (!ValidCategory(sourceCat) || !ValidVoice(cat, n) || image == nullptr
        || size < m_categories[size_t(cat)].imageSize)
        return 0;
    VCEMEM_INFO& info = m_categories[size_t(cat)];
    std::memcpy(info.images[size_t(n)].data(), image, size_t(info.imageSize));
    MakeNameUnique(cat, n);
    return 1;
}

// The moved images stand before the image that was at `to`.
int CVceMem::MoveVoices(int cat, int from, int to, int count)
{
    if (!ValidCategory(cat) || count <= 0 || from < 0 || to < 0)
        return 0;
    std::vector<QByteArray>& images = m_categories[size_t(cat)].images;
    const int total = int(images.size());
    // Written as a subtraction so that from + count cannot overflow. A count above the total makes
    // the right side negative and is refused too.
    if (from > total - count || to > total)
        return 0;
    // A target inside the moved range changes nothing, yet counts as success.
    if (to >= from && to < from + count)
        return 1;
    auto at = [&images](int i) { return images.begin() + i; };
    // Moving 2 images from 3 to 1 turns A B C D E into A D E B C. In the other branch, moving 2
    // from 0 to 4 gives C D A B E, as `to` is counted before the move.
    if (to < from)
        std::rotate(at(to), at(from), at(from + count));
    else
        std::rotate(at(from), at(from + count), at(to));
    return 1;
}

int CVceMem::InitVoice(int cat, int n)
{
    const QByteArray* defaults = GetDefaultImage(cat);
    if (defaults == nullptr || !ValidVoice(cat, n))
        return 0;
    VCEMEM_INFO& info = m_categories[size_t(cat)];
    // The byte array is shared until one side is written; data() detaches it, so later edits of
    // the voice do not reach the default image.
    info.images[size_t(n)] = *defaults;
    const QString name = GetVoiceName(cat, n);
    // A negative limit turns the shortening off. It runs before MakeNameUnique so that uniqueness
    // is settled on the shortened name.
    if (info.voiceNameDefLen >= 0 && name.size() > info.voiceNameDefLen)
        SetVoiceName(cat, n, name.left(info.voiceNameDefLen));
    MakeNameUnique(cat, n);
    return 1;
}

// Needs a valid data pointer, while recordLength and size may be null. None of them is written on
// failure.
int CVceMem::LocateVoiceParam(int cat, int n, const uint8_t* address, uint8_t** data, int* recordLength, int* size)
{
    Location location;
    if (!ValidVoice(cat, n) || !Locate(m_categories[size_t(cat)], address, &location))
        return 0;
    *data = reinterpret_cast<uint8_t*>(m_categories[size_t(cat)].images[size_t(n)].data()) + location.offset;
    if (recordLength != nullptr)
        *recordLength = location.param.recordLength;
    if (size != nullptr)
        *size = location.param.size;
    return 1;
}

bool CVceMem::FindVoiceParam(int cat, int n, const uint8_t* address, VCEMEM_PARAM* param)
{
    Location location;
    if (!ValidVoice(cat, n) || address == nullptr)
        return false;
    const VCEMEM_INFO& info = m_categories[size_t(cat)];
    // The address itself has priority; the pairs are tried only when it has no place in the
    // category's image.
    bool found = Locate(info, address, &location);
    for (size_t i = 0; !found && i < m_duplicates.size(); ++i) {
        const QByteArray& first = m_duplicates[i].first;
        if (first.size() == m_addressLength && std::memcmp(first.constData(), address, first.size()) == 0) {
            found = Locate(info, reinterpret_cast<const uint8_t*>(m_duplicates[i].second.constData()), &location);
            // The first pair that matches decides, even if its second address cannot be located
            // either.
            break;
        }
    }
    if (!found)
        return false;
    *param = location.param;
    param->bytes = reinterpret_cast<uint8_t*>(m_categories[size_t(cat)].images[size_t(n)].data()) + location.offset;
    return true;
}

// A compareLength below the full address length matches on the leading bytes only. The pair's
// second address is then used whole, so the caller's remaining address bytes have no effect on the
// result.
int CVceMem::FindVoiceParam(int cat, int n, const uint8_t* address, uint8_t** data, int* size, int* recordLength,
                            bool tryDuplicates, int compareLength)
{
    if (LocateVoiceParam(cat, n, address, data, recordLength, size))
        return 1;
    if (!tryDuplicates || compareLength <= 0 || compareLength > m_addressLength)
        return 0;
    for (const VCEMEM_DUPLICATE_ADRS& pair : m_duplicates) {
        if (std::memcmp(pair.first.constData(), address, size_t(compareLength)) == 0)
            return LocateVoiceParam(cat, n, reinterpret_cast<const uint8_t*>(pair.second.constData()), data,
                                    recordLength, size);
    }
    return 0;
}

// Needs no voice number because all images of a category share one layout. The offset is that of
// the addressed parameter, which is the record's start only if the parameter lies at offset 0 in
// it.
bool CVceMem::LocateImageRecord(int cat, const uint8_t* address, int* offset, int* recordLength)
{
    Location location;
    if (!ValidCategory(cat) || !Locate(m_categories[size_t(cat)], address, &location))
        return false;
    *offset = location.offset;
    *recordLength = location.param.recordLength;
    return true;
}

int CVceMem::StoreVoiceParam(int cat, int n, const uint8_t* address, const uint8_t* bytes, int length)
{
    bool changed = false;
    return ReceiveVoiceParam(cat, n, address, bytes, length, &changed);
}

int CVceMem::ReceiveVoiceParam(int cat, int n, const uint8_t* address, const uint8_t* bytes, int length,
                               bool* changed)
{
    Location location;
    if (bytes == nullptr || length <= 0 || !ValidVoice(cat, n) || !Locate(m_categories[size_t(cat)], address, &location))
        return 0;
    uint8_t* to = reinterpret_cast<uint8_t*>(m_categories[size_t(cat)].images[size_t(n)].data()) + location.offset;
    // Writing may run on into the parameters that follow, but stops at the record's end: with a
    // record of 20 bytes, a parameter at 5 and length 30, 15 bytes are copied.
    const size_t count = size_t(std::min({length, location.param.recordLength, location.param.room}));
    // Compared before the copy, as afterwards both sides would be equal. Calls that fail earlier
    // leave the flag as the caller set it.
    if (changed != nullptr)
        *changed = std::memcmp(to, bytes, count) != 0;
    std::memcpy(to, bytes, count);
    return 1;
}

// Rewrites the address in place, from first to second for direction 0 and back for other values.
// An address without a matching pair stays as it is.
void CVceMem::MapDuplicateAddress(int type, uint8_t* address, int length, int direction)
{
    if (address == nullptr || length != m_addressLength)
        return;
    for (const VCEMEM_DUPLICATE_ADRS& pair : m_duplicates) {
        const QByteArray& from = direction == 0 ? pair.first : pair.second;
        const QByteArray& to = direction == 0 ? pair.second : pair.first;
        if (pair.type == type && std::memcmp(from.constData(), address, size_t(length)) == 0) {
            std::memcpy(address, to.constData(), size_t(length));
            // Leaving after one match keeps the rewritten address from being mapped again by a
            // later pair.
            return;
        }
    }
}

// A block address's instance offset in the block's images.
bool CVceMem::BlockOffset(int type, const QByteArray& address, BLK** blk, int* offset)
{
    const PARAM_REF ref = m_blocks->Resolve(type, reinterpret_cast<const uint8_t*>(address.constData()));
    if (!ref.IsValid())
        return false;
    *blk = ref.blk;
    *offset = ref.at - ref.prm->offset;
    // Taking the parameter's own offset off gives the start of its record: position 45 with
    // parameter offset 5 becomes 40.
    return true;
}

void CVceMem::ApplyDuplicateBlocks(int direction)
{
    const BLK* lastFrom = nullptr;
    const BLK* lastTo = nullptr;
    for (const VCEMEM_DUPLICATE_ADRS& pair : m_duplicates) {
        BLK* first = nullptr;
        BLK* second = nullptr;
        int firstOffset = 0;
        int secondOffset = 0;
        if (!BlockOffset(pair.type, pair.first, &first, &firstOffset)
            || !BlockOffset(pair.type, pair.second, &second, &secondOffset))
            continue;
        BLK* from = direction == 1 ? second : first;
        BLK* to = direction == 1 ? first : second;
        // A copy spans block memory rather than one parameter, so of a run of pairs joining the
        // same two blocks only the first is copied, at its offsets. The check looks back one pair
        // of blocks, so the order of the pairs matters.
        if (from == lastFrom && to == lastTo)
            continue;
        lastFrom = from;
        lastTo = to;
        const int fromOffset = direction == 1 ? secondOffset : firstOffset;
        const int toOffset = direction == 1 ? firstOffset : secondOffset;
        // The first block's size, but never more than either block holds from its offset.
        const int count = std::min({first->MemSize, from->MemSize - fromOffset, to->MemSize - toOffset});
        // If the first block holds 64 bytes and the second 256 with its record at 128, 64 bytes
        // are copied; at 224 only 32 remain and the count drops to 32.
        if (count <= 0)
            continue;
        std::memcpy(to->current.data() + toOffset, from->current.constData() + fromOffset, size_t(count));
        // Direction 1 carries the third image along as well; the initial image is not mirrored in
        // either direction.
        if (direction == 1)
            std::memcpy(to->third.data() + toOffset, from->third.constData() + fromOffset, size_t(count));
    }
}

// The result points into the category list and must not be kept across a change of that list.
const VCEMEM_INFO* CVceMem::GetCategoryRecord(int cat) const
{
    return ValidCategory(cat) ? &m_categories[size_t(cat)] : nullptr;
}

bool CVceMem::GetCategoryInfo(int cat, VCEMEM_CATEGORY* info) const
{
    if (!ValidCategory(cat) || info == nullptr)
        return false;
    const VCEMEM_INFO& c = m_categories[size_t(cat)];
    std::memset(info, 0, sizeof *info);
    // One byte less than the field is used, so the zero set by memset always ends the name.
    const QByteArray name = c.name.toLatin1().left(int(sizeof info->name) - 1);
    std::memcpy(info->name, name.constData(), size_t(name.size()));
    info->templateIndex = c.templateIndex;
    info->voiceCount = c.voiceNum;
    info->edit = c.edit;
    info->nameLength = c.nameLength;
    return true;
}

// Searches by the stored category number, so an unknown or negative category simply yields null.
const QByteArray* CVceMem::GetDefaultImage(int cat) const
{
    for (const VCEMEM_INIT_INFO& init : m_defaultImages) {
        if (init.category == cat)
            return &init.image;
    }
    return nullptr;
}

bool CVceMem::IsMemoryAddress(int cat, const uint8_t* address, int length) const
{
    if (!ValidCategory(cat) || address == nullptr)
        return false;
    // The memory list is indexed like the categories and must have an entry for each of them.
    const VCEMEM_MEM_INFO& memory = m_memoryInfo[size_t(cat)];
    // A maximum size of 0 or an empty address means the category has no match. The lengths are
    // compared before memcmp so that it stays within the stored address.
    return memory.maxSize != 0 && !memory.address.isEmpty() && m_formats->AddressLength(memory.type) == length
        && memory.address.size() == length && std::memcmp(memory.address.constData(), address, size_t(length)) == 0;
}
