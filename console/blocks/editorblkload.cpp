// Reading a map's block definition.
#include "console/blocks/editorblk.h"

#include "console/blocks/blocklist.h"
#include "console/definitions/definitionrow.h"
#include "console/messages/midiformat.h"

namespace {

// The pair is written only after both numbers parse, so a failure leaves the defaults in place.
// Fields after the second are ignored.
bool ReadPair(CIniFileJob& job, const char* key, int pair[2])
{
    std::vector<QByteArray> f;
    if (!ReadKeyFields(job, key, &f))
        return false;
    int a = 0, b = 0;
    if (f.size() < 2 || !FieldInt(f[0], &a) || !FieldInt(f[1], &b))
        return false;
    pair[0] = a;
    pair[1] = b;
    return true;
}

// Numbers outside 0 to 255 are refused rather than cut to a byte, which would turn 256 into 0.
bool ReadByteKey(CIniFileJob& job, const char* key, uint8_t* out)
{
    int value = 0;
    if (!job.GetInt(key, &value) || value < 0 || value > 255)
        return false;
    *out = uint8_t(value);
    return true;
}

// N bytes under the keys that `keyOf` makes for 0 to N-1.
template <typename KeyOf>
bool ReadByteList(CIniFileJob& job, int count, KeyOf keyOf, QByteArray* out)
{
    // Bytes gather in a local, so the caller's list is replaced only when all keys were read. A
    // count of 3 reads three keys, and a count of 0 gives an empty list.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (!ReadByteKey(job, keyOf(i).constData(), &byte))
            return false;
        bytes.append(char(byte));
    }
    *out = bytes;
    return true;
}

}  // namespace

// The order matters: the common settings decide whether the voice-mode and part-mode sections are
// needed and whether parameter names are kept, and the links come last because they are given this
// object to ask for parameter sizes. On failure the sections already read stay until the next load
// clears them.
bool CEditorBlk::LoadEditorBlock(const QString& path)
{
    FreeBlocks();
    m_path = path;
    CIniFileJob job(path);
    if (!job.IsOpen() || !m_formats)
        return CIniFileJob::Fail();
    if (!LoadCommonInfo(job) || !LoadVoiceMode(job) || !LoadVoiceNameInfo(job) || !LoadPartMode(job)
        || !LoadDisableCmd(job) || !LoadAssignRules(job))
        return false;
    // Parameter names are collected only when `edit_mode` is nonzero; otherwise ParamNames returns
    // null for each block.
    const bool blocksRead = LoadBlockList(job, *m_formats, MissingRanges::Fail, &m_blocks,
                                          m_editMode != 0 ? &m_paramNames : nullptr);
    // What was read is found even when the rest failed.
    IndexRanges();
    if (!blocksRead)
        return false;
    if (!LoadSaveInfo(job) || !LoadSoloMuteInfo(job))
        return false;
    return m_links.LoadInitLinks(path, *m_formats, this) == 1;
}

bool CEditorBlk::LoadCommonInfo(CIniFileJob& job)
{
    // The section and `edit_mode` are the only parts of the common settings that must be present.
    if (!job.SelectSection("common_info") || !job.GetInt("edit_mode", &m_editMode))
        return false;
    char text[kDefinitionRowSize];
    if (job.GetString("init_file", text))
        m_initFile = QString::fromLatin1(text);
    // The results are ignored because these three keys may be missing.
    job.GetInt("part_mode", &m_partMode);
    job.GetInt("store_mode", &m_storeMode);
    job.GetInt("voice_mode", &m_voiceMode);
    // The pairs are optional, but a pair that is given must be whole.
    if (job.GetString("lib_mode", text) && !ReadPair(job, "lib_mode", m_libMode))
        return false;
    // A missing key succeeds and keeps -1, -1, while a key with just one number fails the load.
    return !job.GetString("initial_edit", text) || ReadPair(job, "initial_edit", m_initialEdit);
}

bool CEditorBlk::LoadVoiceMode(CIniFileJob& job)
{
    // With mode 0 the section is not looked at, so a map without voice mode may leave it out.
    if (m_voiceMode == 0)
        return true;
    std::vector<QByteArray> f;
    int length = 0;
    // The first field is the template's length in bytes and the second its hex text, so the length
    // must be parsed first.
    if (!job.SelectSection("voice_mode") || !ReadKeyFields(job, "midi_format", &f) || f.size() < 2
        || !FieldInt(f[0], &length) || !FieldHex(f[1], length, &m_voiceModeTemplate))
        return false;
    // The position must index a byte of the template: 0 to 8 for nine bytes. An empty template
    // therefore fails.
    return job.GetInt("data_pos", &m_voiceDataPos) && m_voiceDataPos >= 0
           && m_voiceDataPos < m_voiceModeTemplate.size() && ReadByteKey(job, "mode_on", &m_modeOn)
           && ReadByteKey(job, "mode_off", &m_modeOff);
}

bool CEditorBlk::LoadVoiceNameInfo(CIniFileJob& job)
{
    if (!job.SelectSection("voice_name_info"))
        return true;
    char text[kDefinitionRowSize];
    // Only the first character counts; an empty entry keeps the blank.
    if (job.GetString("terminator", text) && text[0] != '\0')
        m_terminator = text[0];
    int count = 0;
    // The key holds the count and the bytes follow under 0, 1, 2 and so on. Without the key there
    // is no list, but a given count must be matched in full.
    if (job.GetInt("invalid_num", &count)
        && (count < 0 || !ReadByteList(job, count, [](int i) { return QByteArray::number(i); }, &m_invalidNum)))
        return false;
    // The second list lies in the same section, so its keys carry a prefix to stay apart: head0,
    // head1 and so on.
    if (job.GetInt("invalid_head_num", &count)
        && (count < 0
            || !ReadByteList(job, count, [](int i) { return "head" + QByteArray::number(i); }, &m_invalidHeadNum)))
        return false;
    return true;
}

bool CEditorBlk::LoadPartMode(CIniFileJob& job)
{
    if (m_partMode == 0)
        return true;
    int rows = 0;
    // Once part mode is on, all these keys are required; only `automatic_midi_ch` below may be
    // missing.
    if (!job.SelectSection("part_mode") || !ReadByteKey(job, "part_max", &m_partMax)
        || !ReadByteKey(job, "board_max", &m_boardMax) || !job.GetInt("data_pos", &m_partDataPos)
        || !job.GetInt("data_status", &m_partDataStatus) || !job.GetInt("waitTime", &m_waitTime)
        || !job.GetInt("size", &rows) || rows < 0)
        return false;
    job.GetInt("automatic_midi_ch", &m_automaticMidiCh);
    for (int i = 0; i < rows; ++i) {
        std::vector<QByteArray> f;
        PARTASSIGN_DATA row;
        int type = 0, count = 0, value = -1;
        // A row gives type, address, data count and data, with an optional fifth field for the
        // value, which otherwise stays -1.
        if (!ReadRowFields(job, i, &f) || f.size() < 4 || !FieldInt(f[0], &type) || !FieldInt(f[2], &count)
            || count < 0 || count > 255)
            return false;
        // The type sets how many address bytes the row must give, so it is looked up before the
        // hex is read. A type of unknown length fails the load.
        const int length = AddressLength(type);
        if (length == 0 || !FieldHex(f[1], length, &row.address) || !FieldHex(f[3], count, &row.data))
            return false;
        if (f.size() > 4 && !FieldInt(f[4], &value))
            return false;
        row.type = short(type);
        row.value = short(value);
        m_partAssigns.push_back(row);
    }
    return true;
}

bool CEditorBlk::LoadDisableCmd(CIniFileJob& job)
{
    // A map without this section disables no commands.
    if (!job.SelectSection("disable_cmd"))
        return true;
    int count = 0;
    if (!job.GetInt("size", &count) || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!job.GetInt(QByteArray::number(i).constData(), &value))
            return false;
        // The cast keeps the 32-bit pattern, so -1 is stored as 0xFFFFFFFF.
        m_disableCmd.push_back(uint32_t(value));
    }
    return true;
}

bool CEditorBlk::LoadAssignRules(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!job.SelectSection("AssignRule"))
        return true;
    // The names are read in full before the loop, because looking up a rule selects another
    // section of the file.
    if (!ReadNameList(job, "AssignRule", &names))
        return false;
    for (const QByteArray& name : names) {
        ASSIGN_RULE_DATA rule;
        rule.name = QString::fromLatin1(name);
        int count = 0;
        // A rule without its section stays empty.
        if (SelectList(job, name.constData(), &count)) {
            // The pair is declared outside the row loop so that it carries over: with rows 0 and 2
            // of three given, item 1 equals item 0. Rows missing at the start take the pair's
            // default values.
            ASSIGN_RULE_INFO pair;
            for (int k = 0; k < count; ++k) {
                std::vector<QByteArray> f;
                // A missing row repeats the pair before it.
                if (ReadRowFields(job, k, &f)
                    && (f.size() < 2 || !FieldInt(f[0], &pair.offset) || !FieldInt(f[1], &pair.kind)))
                    return false;
                rule.items.push_back(pair);
            }
        }
        // Even an empty rule is added, so that a rule's index stays its place in the name list.
        m_assignRules.push_back(rule);
    }
    return true;
}

bool CEditorBlk::LoadSaveInfo(CIniFileJob& job)
{
    // The section is optional, but once present it must give both keys.
    if (!job.SelectSection("save_info"))
        return true;
    int custom = 0;
    if (!job.GetInt("custom_mode", &custom) || !job.GetInt("save_mode", &m_saveMode))
        return false;
    m_customMode = custom != 0;
    return true;
}

bool CEditorBlk::LoadSoloMuteInfo(CIniFileJob& job)
{
    if (!job.SelectSection("solo_mute_info"))
        return true;
    int solo = 0, mute = 0, type = 0, count = 0;
    if (!job.GetInt("solo_mode", &solo) || !job.GetInt("mute_mode", &mute) || !job.GetInt("midi_format", &type)
        || !job.GetInt("size", &count) || count < 0)
        return false;
    // One message type serves all parts, so a single length fits each row's address.
    const int length = AddressLength(type);
    if (length == 0)
        return false;
    // A part without its row has no address: its solo and mute hold nothing back.
    std::vector<QByteArray> addresses;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> f;
        QByteArray address;
        if (ReadRowFields(job, i, &f) && (f.empty() || !FieldHex(f[0], length, &address)))
            return false;
        // An empty address is still added, because the list position is the part number used by
        // the flags.
        addresses.push_back(address);
    }
    // Members are set only after all rows have passed, so a failed read leaves solo and mute off
    // with empty lists.
    m_soloMode = solo != 0;
    m_muteMode = mute != 0;
    m_soloMuteType = short(type);
    m_soloMuteAddresses = addresses;
    // Both flag lists get the length of the address list, so one part index fits all three. Each
    // part starts neither soloed nor muted.
    m_soloFlags.assign(size_t(count), 0);
    m_muteFlags.assign(size_t(count), 0);
    return true;
}
