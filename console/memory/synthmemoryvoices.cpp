// Banks, voice categories and voices of the device memory, its input and the host switch.
#include "console/memory/synthmemory.h"

#include "host/hostinterfaces.h"

#include <cstring>

namespace {

constexpr uint8_t kPartElement = 0x37;
constexpr uint8_t kBankMsb = 0x00;
constexpr uint8_t kBankLsb = 0x01;
constexpr uint8_t kVoiceNumber = 0x02;
constexpr int kPartCount = 16;
constexpr int kParamType = 0;
constexpr int kEditCategory = 0;
constexpr uint8_t kSysExStart = 0xF0;

}  // namespace

// Reads the bank selected for a part from the multi map. Both addresses are checked before either
// value is read, so on false the outputs are untouched. Part 3 uses the addresses 37 03 00 and 37
// 03 01.
bool CSynthMemory::PartBank(int part, int* msb, int* lsb)
{
    const uint8_t msbAddress[3] = {kPartElement, uint8_t(part), kBankMsb};
    const uint8_t lsbAddress[3] = {kPartElement, uint8_t(part), kBankLsb};
    if (!m_multiMap || !m_multiMap->IsValidParam(kParamType, msbAddress) ||
        !m_multiMap->IsValidParam(kParamType, lsbAddress))
        return false;
    *msb = GetValue(kPartElement, part, kBankMsb);
    *lsb = GetValue(kPartElement, part, kBankLsb);
    return true;
}

bool CSynthMemory::GetPartVoiceListText(int part, int n, QString* text)
{
    int msb, lsb;
    // The bank numbers start without a value; the && makes sure they are used only after PartBank
    // has filled them.
    return PartBank(part, &msb, &lsb) && m_banks->VoiceListText(msb, lsb, n, text);
}

bool CSynthMemory::GetBankVoiceListText(int, int n, int msb, int lsb, QString* text)
{
    return m_banks->VoiceListText(msb, lsb, n, text);
}

bool CSynthMemory::GetBankName(int msb, int lsb, QString* text)
{
    // The bank list also gives the row it found, which is not needed here.
    int row = 0;
    return m_banks->GetBankName(msb, lsb, text, &row);
}

bool CSynthMemory::GetPartVoiceName(int part, int n, QString* text)
{
    int msb, lsb;
    return PartBank(part, &msb, &lsb) && m_banks->GetVoiceName(msb, lsb, n, text);
}

bool CSynthMemory::GetPartBankName(int part, QString* text)
{
    int msb, lsb;
    return PartBank(part, &msb, &lsb) && GetBankName(msb, lsb, text);
}

bool CSynthMemory::GetPartBankCategory(int part, int* category)
{
    int msb, lsb;
    return PartBank(part, &msb, &lsb) && m_banks->GetBankCategory(msb, lsb, category);
}

bool CSynthMemory::GetBankAt(int i, QString* name, int* type, int* msb, int* lsb, int* category)
{
    QString name2;
    if (!m_banks->GetBankAt(i, type, msb, lsb, name, &name2, category))
        return false;
    // Banks of type 0 take the second name of the list once there is a voice map; without one the
    // first name stays.
    if (*type == 0 && m_voiceMap)
        *name = name2;
    return true;
}

// The common lookup for the category methods. A record that is not null also proves that the voice
// map exists, which is why callers use m_voiceMap without a further check.
const VCEMEM_INFO* CSynthMemory::VoiceCategory(int category) const
{
    return m_voiceMap ? m_voiceMap->GetCategoryRecord(category) : nullptr;
}

bool CSynthMemory::GetCategoryName(int i, QString* text)
{
    const VCEMEM_INFO* category = VoiceCategory(i);
    *text = category ? category->name : QString();
    // An unknown category also answers true, with an empty text.
    return true;
}

bool CSynthMemory::IsCategoryEditable(int i)
{
    const VCEMEM_INFO* category = VoiceCategory(i);
    return category && category->edit != 0;
}

int CSynthMemory::GetCategoryTemplate(int i)
{
    const VCEMEM_INFO* category = VoiceCategory(i);
    return category ? category->templateIndex : -1;
}

// Header items 1, 2 and 0 (count 3) or 0 and 2 (count 2) of voice n.
bool CSynthMemory::HeaderItems(int category, int n, QString* items, int count)
{
    const VCEMEM_INFO* info = VoiceCategory(category);
    if (!info || n < 0 || n >= info->voiceNum)
        return false;
    static const int kListOrder[] = {1, 2, 0};
    static const int kPairOrder[] = {0, 2};
    // Any count other than 3 takes the pair order, which has two entries, and the caller's array
    // must hold count texts. For a pair, items[0] is header item 0 and items[1] is header item 2.
    const int* order = count == 3 ? kListOrder : kPairOrder;
    for (int i = 0; i < count; ++i)
        items[i] = m_voiceMap->GetHeaderItemText(info->templateIndex, category, order[i], n);
    return true;
}

bool CSynthMemory::GetVoiceHeaderText(int category, int n, QString* text)
{
    QString items[3];
    // With header items 0, 1, 2 reading A, B, C the text becomes "B C A ", with a space after the
    // last one too.
    if (!HeaderItems(category, n, items, 3))
        return false;
    *text = items[0] + ' ' + items[1] + ' ' + items[2] + ' ';
    return true;
}

bool CSynthMemory::GetVoiceHeaderItems(int category, int n, QString* text0, QString* text2)
{
    QString items[2];
    if (!HeaderItems(category, n, items, 2))
        return false;
    *text0 = items[0];
    *text2 = items[1];
    return true;
}

// --- voices

bool CSynthMemory::LoadVoice(int category, int n)
{
    // The voice map loads first, because the copy that follows takes its current images. Without
    // the copy the multi map would go on editing the previous voice.
    if (!m_voiceMap || !m_voiceMap->LoadVoice(category, n))
        return false;
    if (m_multiMap)
        CopyCategoryBlocks(*m_voiceMap, *m_multiMap, *VoiceCategory(category));
    // The engine of the voice map is told which voice is now current.
    if (IPrmBulkEngine* bulk = m_voiceMap->BulkEngine())
        bulk->SetCurrentVoice(category, n);
    return true;
}

bool CSynthMemory::StoreVoice(int category, int n)
{
    const VCEMEM_INFO* info = VoiceCategory(category);
    if (!info)
        return false;
    // The reverse of LoadVoice: edits are made in the multi map, so they must be copied over
    // first, or the voice map would store its own older images.
    if (m_multiMap)
        CopyCategoryBlocks(*m_multiMap, *m_voiceMap, *info);
    return m_voiceMap->StoreVoice(category, n);
}

bool CSynthMemory::SetVoiceName(int category, int n, const QString& name)
{
    return m_voiceMap && m_voiceMap->SetVoiceName(category, n, name);
}

bool CSynthMemory::InitVoice(int category, int n)
{
    // Unlike LoadVoice, nothing is copied to the multi map here.
    return m_voiceMap && m_voiceMap->InitVoice(category, n);
}

const uint8_t* CSynthMemory::GetDefaultVoiceImage(int category, int* size)
{
    *size = 0;
    return m_voiceMap ? m_voiceMap->GetDefaultVoiceImage(category, size) : nullptr;
}

bool CSynthMemory::MoveVoices(int category, int first, int last, int to)
{
    const VCEMEM_INFO* info = VoiceCategory(category);
    // The range includes both ends and must fit whole at its target. With 128 voices, moving 10 to
    // 12 to position 125 ends at 127 and passes; position 126 is refused.
    if (!info || first < 0 || to < 0 || last < first || last >= info->voiceNum || to + (last - first) >= info->voiceNum)
        return false;
    // The map takes the target before the count, and the count includes both ends: 10 to 12 gives
    // 3.
    m_voiceMap->MoveVoices(category, first, to, last - first + 1);
    return true;
}

bool CSynthMemory::CopyVoices(int category, int first, int last, QByteArray* bytes)
{
    const VCEMEM_INFO* info = VoiceCategory(category);
    if (!info || first < 0 || last < first || last >= info->voiceNum)
        return false;
    QByteArray out;
    // The header of four bytes: mark, category, first and last voice, one byte each. PasteVoices
    // reads the mark and the two voice numbers back and finds the images right after them.
    out.append(char(kVoiceClipMark)).append(char(category)).append(char(first)).append(char(last));
    for (int n = first; n <= last; ++n) {
        int size = 0;
        const uint8_t* image = m_voiceMap->GetVoiceImage(category, n, &size);
        // Each image must have exactly the category's image size, since PasteVoices finds them by
        // multiplying. The result is built apart, so the caller's bytes stay unchanged on failure.
        if (!image || size != info->imageSize)
            return false;
        out.append(reinterpret_cast<const char*>(image), size);
    }
    *bytes = out;
    return true;
}

bool CSynthMemory::PasteVoices(int category, int n, const QByteArray& bytes)
{
    const VCEMEM_INFO* info = VoiceCategory(category);
    if (!info || n < 0 || n >= info->voiceNum || bytes.size() < kVoiceClipHeader ||
        uint8_t(bytes.at(0)) != kVoiceClipMark)
        return false;
    // Read as unsigned, so voice numbers from 128 to 255 do not turn negative.
    const int first = uint8_t(bytes.at(2));
    const int last = uint8_t(bytes.at(3));
    const int size = info->imageSize;
    // The length must match exactly: voices 4 to 6 with images of 100 bytes need 3 * 100 + 4 = 304
    // bytes. This keeps each slice below inside the data.
    if (last < first || size <= 0 || bytes.size() != (last - first + 1) * size + kVoiceClipHeader)
        return false;
    // A write that fails ends the paste as a failure.
    for (int i = 0; i <= last - first && n + i < info->voiceNum; ++i) {
        // Voices that would pass the end of the category are dropped without an error: three
        // voices pasted at 126 of 128 fill 126 and 127, and the answer is true.
        const QByteArray image = bytes.mid(kVoiceClipHeader + i * size, size);
        // Voices written before a failure stay written.
        if (!m_voiceMap->SetVoiceImage(category, image, category, n + i))
            return false;
    }
    return true;
}

// --- the voice-parameter buffer

void CSynthMemory::SaveVoiceParameterData()
{
    // Keeps the edit image of category 0 in the map's own buffer until ResetVoiceParameterData
    // puts it back.
    if (m_multiMap)
        m_multiMap->VceMem().GetCategoryEditImage(kEditCategory, &m_multiMap->VoiceParameterBuffer());
}

void CSynthMemory::ResetVoiceParameterData()
{
    if (!m_multiMap)
        return;
    QByteArray& buffer = m_multiMap->VoiceParameterBuffer();
    // The buffer is a reference to the map's own, so it has to be written back before it is
    // cleared.
    m_multiMap->VceMem().SetCategoryEditImage(kEditCategory, buffer);
    buffer.clear();
    for (int p = 0; p < kPartCount; ++p) {
        const uint8_t address[3] = {kPartElement, uint8_t(p), kVoiceNumber};
        uint8_t* data = nullptr;
        int size = 0;
        // The voice number of each of the 16 parts is read with the transmit flag on; the data
        // itself is not used here. The flag is set again before each read and switched off after
        // the last.
        m_multiMap->SetTransmitFlag(true);
        m_multiMap->GetParamData(kParamType, address, &data, &size);
    }
    m_multiMap->SetTransmitFlag(false);
}

// --- input

void CSynthMemory::DispatchSysExIn(const uint8_t* bytes, int length, bool addStartByte)
{
    if (!m_multiMap || !m_voiceMap || !bytes || length <= 0)
        return;
    QByteArray message;
    // For callers whose bytes lack the start byte: 01 02 F7 becomes F0 01 02 F7, with length 4.
    if (addStartByte)
        message.append(char(kSysExStart));
    message.append(reinterpret_cast<const char*>(bytes), length);
    // Taken only after the last append, which may move the bytes.
    const auto* data = reinterpret_cast<const uint8_t*>(message.constData());
    for (CPrmCtrl* map : {m_multiMap.get(), m_voiceMap.get()}) {
        if (IPrmBulkEngine* bulk = map->BulkEngine())
            bulk->OnSysExIn(data, int(message.size()));
    }
}

void CSynthMemory::DispatchRemoteIn(const uint8_t* bytes, int length, int, REMOTE_REPLY* reply)
{
    // Cleared before any check, so that an early return leaves no old answer in it.
    if (reply)
        *reply = REMOTE_REPLY();
    IPrmSurface* surface = m_multiMap ? m_multiMap->Surface() : nullptr;
    if (!surface || !bytes)
        return;
    // Short messages are filled up with zeros and longer ones cut to three bytes: C0 05 arrives as
    // C0 05 00.
    uint8_t b[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < length; ++i)
        b[i] = bytes[i];
    surface->OnRemoteMidiIn(b[0], b[1], b[2], 1, reply);
}

// --- host

bool CSynthMemory::SetHostPropertySet(IHXPropertySet* properties, bool on)
{
    // Asking for the state already set answers false. This also protects the saved property:
    // switching on twice would otherwise save the changed value over the original one.
    if (on == m_hostPropertyOn || !properties)
        return false;
    if (on) {
        uint8_t current[kHostPropertySize] = {};
        if (properties->GetProperty(HostPropertyInputMode, 0, 0, nullptr, kHostPropertySize, current) != S_OK)
            return false;
        // The original is kept before its first 4 bytes are zeroed; the other 8 go back to the
        // host as they were read.
        std::memcpy(m_savedHostProperty, current, sizeof current);
        std::memset(current, 0, 4);
        if (properties->SetProperty(HostPropertyInputMode, 0, 0, kHostPropertySize, current) != S_OK)
            return false;
    } else if (properties->SetProperty(HostPropertyInputMode, 0, 0, kHostPropertySize, m_savedHostProperty) != S_OK) {
        // The switch still counts as on after a failed restore, so the caller can try to turn it
        // off again.
        return false;
    }
    // Changed only once the host has accepted the property, so the flag follows what the host was
    // last given.
    m_hostPropertyOn = on;
    return true;
}
