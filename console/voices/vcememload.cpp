// Reading the voice memory's sections of a map's definition file.
#include "console/voices/vcemem.h"

#include "console/definitions/definitionlist.h"
#include "console/blocks/editorblk.h"
#include "console/definitions/inifilejob.h"
#include "console/messages/midiformat.h"
#include "console/map/prmaddress.h"

#include <algorithm>
#include <climits>

namespace {

// The int is tested before it is narrowed to uint8_t, so a value of 256 fails the load instead of
// wrapping round to 0.
bool FitsByte(int value)
{
    return value >= 0 && value <= UCHAR_MAX;
}

bool FitsShort(int value)
{
    return value >= SHRT_MIN && value <= SHRT_MAX;
}

}  // namespace

// Only the pointers are stored, so all three objects must outlive their use here. A load fails
// while the blocks or the formats are null; the owner is not needed for loading.
void CVceMem::SetContext(CEditorBlk* blocks, const CMidiFormat* formats, IVceMemOwner* owner)
{
    m_blocks = blocks;
    m_formats = formats;
    m_owner = owner;
}

// The context pointers, the path and m_addressLength survive a clear, so another load can follow
// without a new SetContext.
void CVceMem::Clear()
{
    m_categories.clear();
    m_memoryInfo.clear();
    m_defaultImages.clear();
    m_duplicates.clear();
    m_templateNames.clear();
    m_templates.clear();
}

// A failed load leaves no category behind.
int CVceMem::LoadVoiceMemory(const QString& path)
{
    m_path = path;
    Clear();
    CIniFileJob job(path);
    // The null checks must stand before LoadCategories, which uses both pointers unchecked.
    if (!job.IsOpen() || m_blocks == nullptr || m_formats == nullptr || !LoadCategories(job)) {
        Clear();
        return job.Fail();
    }
    // Runs once all categories are in place and before MakeDefaultImages, which copies what
    // StoreVoice leaves in voice 0. Edit buffer categories have no images, so the inner loop
    // passes over them.
    for (int cat = 0; cat < CategoryCount(); ++cat) {
        for (int n = 0; n < int(m_categories[size_t(cat)].images.size()); ++n)
            StoreVoice(cat, n);
    }
    // Has to follow LoadCategories: both loaders cut their addresses to m_addressLength, which
    // still holds the length set by the last category.
    if (!LoadDuplicates(job) || !LoadTemplates(job)) {
        Clear();
        return job.Fail();
    }
    MakeDefaultImages();
    return 1;
}

bool CVceMem::LoadCategories(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "voice_memory_category", &names))
        return false;
    // The voice images of all categories; a category without its own images still
    // works on one image at a time.
    qint64 room = kMaxMapMemory;
    for (const QByteArray& name : names) {
        VCEMEM_INFO info;
        VCEMEM_MEM_INFO memory;
        // The order of these calls matters. LoadCategory selects the section that LoadMemoryInfo
        // goes on reading and sets m_addressLength for it; NameFits needs the finished block list.
        if (!LoadCategory(job, name.constData(), &info) || !LoadMemoryInfo(job, m_addressLength, &memory)
            || !NameFits(info))
            return false;
        // The product is taken in 64 bits so that a large image times up to 255 voices cannot
        // overflow. An image of 1000 bytes counts as 128000 for 128 voices, but as 1000 for the
        // edit buffer or for a category with no voices.
        const qint64 bytes = qint64(info.imageSize) * std::max<int>(info.current ? 1 : info.voiceNum, 1);
        if (bytes > room)
            return false;
        // The limit shrinks from one category to the next, so it bounds their sum and not just
        // each one.
        room -= bytes;
        if (!info.current)
            info.images.assign(info.voiceNum, QByteArray(info.imageSize, '\0'));
        // Both lists grow together, so one category index serves for both.
        m_categories.push_back(std::move(info));
        m_memoryInfo.push_back(std::move(memory));
    }
    return true;
}

// Keys in reading order; the rows take the address length of this category's own type.
bool CVceMem::LoadCategory(CIniFileJob& job, const char* section, VCEMEM_INFO* info)
{
    char name[kSectionNameSlot];
    char nameRow[kDefinitionRowSize];
    char categoryRow[kDefinitionRowSize];
    char token[kDefinitionRowSize];
    int voiceNum = 0;
    int tmpl = 0;
    // These keys are required: one missing, or a count outside a byte, fails the whole load.
    if (!job.SelectSection(section) || !job.GetInt("current", &info->current) || !job.GetString("name", name)
        || !job.GetString("voice_name_adrs", nameRow) || !job.GetString("voice_cate_adrs", categoryRow)
        || !job.GetInt("voice_num", &voiceNum) || !job.GetInt("template", &tmpl) || !job.GetInt("edit", &info->edit)
        || !FitsByte(voiceNum) || !FitsByte(tmpl))
        return false;
    info->name = QString::fromLatin1(name);
    info->voiceNum = uint8_t(voiceNum);
    info->templateIndex = uint8_t(tmpl);

    // The job keeps the position within the row, as the later token calls name no row. The tokens
    // must therefore be taken in file order (type, address, length, number), and this row finished
    // before the next one is started.
    const int nameType = job.FirstTokenInt(nameRow, kRowDelimiters);
    job.NextToken(token);
    const int nameLength = job.NextTokenInt();
    info->nameNumber = int16_t(job.NextTokenInt());
    // The name address has the length of its own message type, which may differ from the
    // category's.
    if (!FitsByte(nameType) || !FitsByte(nameLength) || !ReadHexAddress(token, m_formats->AddressLength(nameType), &info->nameAdrs))
        return false;
    info->nameType = uint8_t(nameType);
    info->nameLength = uint8_t(nameLength);

    const int categoryType = job.FirstTokenInt(categoryRow, kRowDelimiters);
    job.NextToken(token);
    const int number1 = job.NextTokenInt();
    const int number2 = job.NextTokenInt();
    // Kept in a member because the memory info, the duplicates and the templates are read with it
    // after this method has returned.
    m_addressLength = m_formats->AddressLength(categoryType);
    if (!FitsByte(categoryType) || !FitsByte(number1) || !FitsShort(number2)
        || !ReadHexAddress(token, m_addressLength, &info->categoryAddress))
        return false;
    info->categoryType = uint8_t(categoryType);
    info->categoryNumber1 = uint8_t(number1);
    info->categoryNumber2 = int16_t(number2);

    // From here on the keys are optional: one that is missing leaves the default of VCEMEM_INFO. A
    // voice_name_def_len outside 16 bits is passed over in the same way and does not fail the
    // load.
    int value = 0;
    if (job.GetInt("name_duplicate", &value))
        info->nameDuplicate = value;
    if (job.GetInt("voice_def_no", &value))
        info->defaultVoice = int16_t(value);
    if (job.GetInt("preset_voice", &value))
        info->presetVoice = value;
    if (job.GetInt("bulk_out_list", &value))
        info->bulkOutList = int16_t(value);
    if (job.GetInt("voice_name_def_len", &value) && FitsShort(value))
        info->voiceNameDefLen = int16_t(value);
    return LoadCategoryRows(job, m_addressLength, info);
}

// Each row's block is sized by the map's own block, so an image is the blocks' memory.
bool CVceMem::LoadCategoryRows(CIniFileJob& job, int addressLength, VCEMEM_INFO* info)
{
    int rows = 0;
    if (!job.GetInt("size", &rows) || rows < 0)
        return false;
    for (int r = 0; r < rows; ++r) {
        char row[kDefinitionRowSize];
        char token[kDefinitionRowSize];
        VCEMEM_ADRS adrs;
        if (!ReadRow(job, r, row))
            return false;
        adrs.type = job.FirstTokenInt(row, kRowDelimiters);
        job.NextToken(token);
        // Lookups read the row type's address length from the bytes read here.
        if (m_formats->AddressLength(adrs.type) != addressLength || !ReadHexAddress(token, addressLength, &adrs.address))
            return false;
        const BLK* blk = m_blocks->FindBaseBlock(adrs.type, reinterpret_cast<const uint8_t*>(adrs.address.constData()));
        // Written as a subtraction so that the sum cannot overflow before it is compared. A block
        // without a positive size is refused, so each row takes up room in the image.
        if (blk == nullptr || blk->MemSize <= 0 || info->imageSize > kMaxMapMemory - blk->MemSize)
            return false;
        // The offset is the image size so far: blocks of 64 and 32 bytes get offsets 0 and 64, and
        // the image ends up 96 bytes long.
        adrs.offset = info->imageSize;
        info->imageSize += blk->MemSize;
        info->blocks.push_back(std::move(adrs));
    }
    return true;
}

bool CVceMem::LoadMemoryInfo(CIniFileJob& job, int addressLength, VCEMEM_MEM_INFO* memory)
{
    int maxSize = 0;
    char row[kDefinitionRowSize];
    char token[kDefinitionRowSize];
    // A category without both keys is valid and keeps a maxSize of 0. The record is filled only
    // after the row has parsed.
    if (!job.GetInt("MemoryMaxSize", &maxSize) || !job.GetString("MemoryAddress", row))
        return true;
    const int type = job.FirstTokenInt(row, kRowDelimiters);
    job.NextToken(token);
    if (!FitsShort(type) || !ReadHexAddress(token, addressLength, &memory->address))
        return false;
    memory->maxSize = maxSize;
    memory->type = int16_t(type);
    return true;
}

// The name must lie in one of the category's blocks, within the room it has in its
// instance record, so that names are never written past it.
bool CVceMem::NameFits(const VCEMEM_INFO& info)
{
    Location name;
    return Locate(info, reinterpret_cast<const uint8_t*>(info.nameAdrs.constData()), &name)
           && info.nameLength <= name.param.room;
}

bool CVceMem::LoadDuplicates(CIniFileJob& job)
{
    // The section is optional; without it the map simply has no duplicate blocks.
    if (!job.SelectSection("duplicate_blk"))
        return true;
    int rows = 0;
    if (!job.GetInt("size", &rows) || rows < 0)
        return false;
    int offset = 0;
    for (int r = 0; r < rows; ++r) {
        char row[kDefinitionRowSize];
        char first[kDefinitionRowSize];
        char second[kDefinitionRowSize];
        VCEMEM_DUPLICATE_ADRS pair;
        if (!ReadRow(job, r, row))
            return false;
        pair.type = job.FirstTokenInt(row, kRowDelimiters);
        job.NextToken(first);
        job.NextToken(second);
        if (m_formats->AddressLength(pair.type) != m_addressLength || !ReadHexAddress(first, m_addressLength, &pair.first)
            || !ReadHexAddress(second, m_addressLength, &pair.second))
            return false;
        pair.offset = offset;
        // A first block the map does not know is still listed but adds nothing to the offset. With
        // sizes 16, unknown and 8, the three pairs get offsets 0, 16 and 16.
        if (const BLK* blk = m_blocks->FindBaseBlock(pair.type, reinterpret_cast<const uint8_t*>(pair.first.constData())))
            offset += blk->MemSize;
        m_duplicates.push_back(std::move(pair));
    }
    return true;
}

bool CVceMem::LoadTemplates(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "voice_memory_template", &names))
        return false;
    for (const QByteArray& name : names) {
        std::vector<PARAM_BLKADRINFO> rows;
        int count = 0;
        // A template whose section cannot be selected keeps a count of 0 and is still added below
        // with no rows, so names and templates stay in step by index.
        if (job.SelectSection(name.constData(), "voice_memory_template")) {
            if (!job.GetInt("size", &count) || count < 0)
                return false;
        }
        for (int r = 0; r < count; ++r) {
            char row[kDefinitionRowSize];
            char token[kDefinitionRowSize];
            PARAM_BLKADRINFO info;
            if (!ReadRow(job, r, row))
                return false;
            info.first = job.FirstTokenInt(row, kRowDelimiters);
            for (QByteArray& address : info.addresses) {
                job.NextToken(token);
                if (!ReadHexAddress(token, m_addressLength, &address))
                    return false;
            }
            info.last = job.NextTokenInt();
            rows.push_back(std::move(info));
        }
        m_templateNames.push_back(QString::fromLatin1(name));
        m_templates.push_back(std::move(rows));
    }
    return true;
}

// Only editable categories with at least one stored voice get an entry, so the list is not indexed
// by category and each entry carries its category number. The image is a value copy of voice 0:
// later changes to that voice do not reach it.
void CVceMem::MakeDefaultImages()
{
    for (int cat = 0; cat < CategoryCount(); ++cat) {
        const VCEMEM_INFO& info = m_categories[size_t(cat)];
        if (info.edit && !info.images.empty())
            m_defaultImages.push_back(VCEMEM_INIT_INFO{cat, info.images.front()});
    }
}
