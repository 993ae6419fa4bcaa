// Voice memory of a parameter map: categories and stored voices, the header items voice
// lists show, the presets file and the plug-in board images.
#include "console/map/prmctrl.h"

#include "console/definitions/mappaths.h"

#include <vector>

namespace {

constexpr int kDispListBase = 100;

}  // namespace

// --- categories and voices

bool CPrmCtrl::GetCategoryInfo(int category, VCEMEM_CATEGORY* out) const
{
    return m_c->vceMem.GetCategoryInfo(category, out);
}

bool CPrmCtrl::LoadVoice(int category, int voice)
{
    return m_c->vceMem.LoadVoice(category, voice, false) != 0;
}

bool CPrmCtrl::StoreVoice(int category, int voice)
{
    return m_c->vceMem.StoreVoice(category, voice) != 0;
}

bool CPrmCtrl::SetVoiceName(int category, int voice, const QString& name)
{
    return m_c->vceMem.SetVoiceName(category, voice, name) != 0;
}

void CPrmCtrl::MoveVoices(int category, int from, int to, int count)
{
    m_c->vceMem.MoveVoices(category, from, to, count);
}

bool CPrmCtrl::SetVoiceImage(int sourceCategory, const QByteArray& image, int category, int voice)
{
    // The image travels as a bare pointer and a length from here on, so the array must stay
    // unchanged during the call.
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.constData());
    return m_c->vceMem.SetVoiceImage(sourceCategory, bytes, int(image.size()), category, voice) != 0;
}

const uint8_t* CPrmCtrl::GetVoiceImage(int category, int voice, int* size) const
{
    return m_c->vceMem.GetVoiceImage(category, voice, size);
}

bool CPrmCtrl::InitVoice(int category, int voice)
{
    m_c->vceMem.InitVoice(category, voice);
    return true;
}

// The size comes from the category record and the bytes from the default image, which are looked
// up separately. Test the pointer before using the size. The pointer refers to the voice memory's
// own array and must not outlive a change to it.
const uint8_t* CPrmCtrl::GetDefaultVoiceImage(int category, int* size) const
{
    const VCEMEM_INFO* info = m_c->vceMem.GetCategoryRecord(category);
    const QByteArray* image = m_c->vceMem.GetDefaultImage(category);
    *size = info ? info->imageSize : 0;
    return image ? reinterpret_cast<const uint8_t*>(image->constData()) : nullptr;
}

// --- header items

QString CPrmCtrl::GetHeaderItemText(int tmpl, int category, int item, int voice) const
{
    return m_c->hdr.ItemText(*this, tmpl, category, item, voice);
}

bool CPrmCtrl::GetHeaderItemValue(int t, int k, int i, int n, QByteArray* out) const
{
    return m_c->hdr.ItemValue(*this, t, k, i, n, out);
}

// Lookups read the type's address length: an item address of another length names nothing.
bool CPrmCtrl::IsItemAddress(int type, const QByteArray& address) const
{
    return address.size() == m_c->midiFormat.AddressLength(type);
}

// The length check has to come first, because the voice memory receives the address as a bare
// pointer and cannot see how long it is. On failure view is left as it was.
bool CPrmCtrl::FindVoiceParam(int category, int voice, int type, const QByteArray& address,
                              VOICE_PARAM_VIEW* view) const
{
    VCEMEM_PARAM param;
    const auto* bytes = reinterpret_cast<const uint8_t*>(address.constData());
    if (!IsItemAddress(type, address) || !m_c->vceMem.FindVoiceParam(category, voice, bytes, &param))
        return false;
    view->bytes = param.bytes;
    view->size = param.size;
    view->available = param.room;
    return true;
}

bool CPrmCtrl::DecodeParam(int type, const QByteArray& address, const QByteArray& device, QByteArray* value) const
{
    PRM_INFO info;
    const auto* bytes = reinterpret_cast<const uint8_t*>(address.constData());
    // Refuses a device array shorter than the parameter, since the style reads through a bare
    // pointer: a two-byte parameter needs at least two bytes. Surplus bytes are ignored.
    if (!IsItemAddress(type, address) || !m_c->editorBlk.GetParamInfo(type, bytes, &info) || device.size() < info.size)
        return false;
    QByteArray decoded(info.size, '\0');
    // Decodes into a local array, so a failure leaves the caller's value unchanged.
    if (!m_c->asgnStyle.Decode(info.assignStyle, reinterpret_cast<const uint8_t*>(device.constData()),
                               reinterpret_cast<uint8_t*>(decoded.data()), info.size))
        return false;
    *value = decoded;
    return true;
}

// Checks the lengths of address and value, then hands over to the pointer version, which cannot
// check them itself. The cast is needed because that version is not const.
bool CPrmCtrl::GetValueText(int type, const QByteArray& address, const QByteArray& value, QString* text) const
{
    PRM_INFO info;
    const auto* bytes = reinterpret_cast<const uint8_t*>(address.constData());
    if (!IsItemAddress(type, address) || !m_c->editorBlk.GetParamInfo(type, bytes, &info) || value.size() < info.size)
        return false;
    return const_cast<CPrmCtrl*>(this)->GetValueText(type, bytes, reinterpret_cast<const uint8_t*>(value.constData()),
                                                     text);
}

bool CPrmCtrl::IsEntryAddress(int entry, const QByteArray& address) const
{
    return m_c->vceMem.IsMemoryAddress(entry, reinterpret_cast<const uint8_t*>(address.constData()),
                                       int(address.size()));
}

int CPrmCtrl::MemoryOffset(int entry) const
{
    return m_c->copyBlkInfo.MemoryOffset(entry);
}

// A value for which the style has no text gives a null string.
QString CPrmCtrl::FormatWithStyle(int style, const QByteArray& value) const
{
    QString text;
    if (!m_c->dispStyle.ValueText(style, reinterpret_cast<const uint8_t*>(value.constData()), int(value.size()), &text,
                                  &m_c->editorBlk))
        return QString();
    return text;
}

// Builds the key bytes of a list entry from a plain number and formats them. If list 5 has
// two-byte keys, the value 300 becomes 01 2C and is looked up as style 105.
QString CPrmCtrl::GetDispListText(int list, int value) const
{
    const DSOBJ* entry = m_c->dispStyle.Entry(list);
    if (!entry)
        return QString();
    // Only the low byte of keyBytes is used as the width. A width of 0 is raised to one byte so
    // that there is room for a value.
    const int size = entry->keyBytes & 0xFF;
    QByteArray bytes(size > 0 ? size : 1, '\0');
    ValueToBytes(int(bytes.size()), value, reinterpret_cast<uint8_t*>(bytes.data()));
    return FormatWithStyle(kDispListBase + list, bytes);
}

// --- presets

bool CPrmCtrl::SavePresets()
{
    if (!SavePresetFile(PresetFilePath()))
        return false;
    // Set only after a successful save, so a failed one leaves the earlier answer standing.
    // LoadDefinitionChain sets the same flag from the result of its load.
    m_presetsPresent = 1;
    return true;
}

bool CPrmCtrl::LoadPresets()
{
    // Leaves m_presetsPresent alone; a caller that loads presets has to record the outcome itself,
    // as LoadDefinitionChain does.
    return LoadPresetFile(PresetFilePath());
}

bool CPrmCtrl::SavePresetFile(const QString& path)
{
    return m_c->vceMem.SavePresetFile(path);
}

bool CPrmCtrl::LoadPresetFile(const QString& path)
{
    return m_c->vceMem.LoadPresetFile(path);
}

// --- boards

void CPrmCtrl::InitBoardBlocks()
{
    CPlugInBoardBlk& boards = m_c->boards;
    for (int i = 0; i < boards.BoardCount(); ++i) {
        // Goes through the blocks of every board, not just the selected one, and puts both working
        // copies back to the initial data.
        for (BLK& blk : *boards.BoardBlocks(i)) {
            blk.current = blk.initial;
            blk.third = blk.initial;
        }
    }
}

// Remembers the new mode value and selects the board. Only a change from a non-zero mode to 0 also
// refreshes the blocks of the board from the editor block; going from 0 to 0 or from 0 to 1 copies
// nothing.
void CPrmCtrl::SetCurrentBoard(int board, int value)
{
    const int before = m_boardModeValue;
    m_boardModeValue = value;
    CPlugInBoardBlk& boards = m_c->boards;
    // The index -1 stands for no board. It must not reach BoardBlocks, and the copy step is then
    // skipped.
    std::vector<BLK>* blocks = board != -1 ? boards.BoardBlocks(board) : nullptr;
    if (before != 0 && value == 0 && blocks) {
        for (BLK& blk : *blocks) {
            const BLK* same = m_c->editorBlk.FindSameBlock(blk);
            // Equal sizes are required so that a block never changes its length here. A block
            // without a counterpart keeps its data.
            if (same && same->current.size() == blk.current.size())
                blk.current = same->current;
        }
    }
    boards.SetCurrentBoardIndex(board);
}

int CPrmCtrl::BoardDataSize() const
{
    return m_c->boards.BoardDataSize();
}

bool CPrmCtrl::PackBoardData(QByteArray* data)
{
    return m_c->boards.PackBoardData(data);
}

bool CPrmCtrl::UnpackBoardData(const QByteArray& data)
{
    return m_c->boards.UnpackBoardData(data);
}

// Clears the selection only. Unlike SetCurrentBoard(-1, value), it leaves the stored mode value as
// it is, so the next change of mode is still judged against it.
void CPrmCtrl::DeselectBoard()
{
    m_c->boards.SetCurrentBoardIndex(-1);
}
