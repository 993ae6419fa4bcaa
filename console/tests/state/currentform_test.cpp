// The saved state in its current form: "XDKS", "2000", the big-endian byte count, then the
// preference map, both memory images with the mute/solo record and the window layout, byte
// for byte; read back whole, and what a damaged state leaves.
#include "console/map/prmctrl.h"
#include "console/tests/state/savedstatefixture.h"

#include <functional>

namespace {

constexpr int VoiceImageSize = 235264;
constexpr int MultiImageSize = 1401;
// Three int preferences (binding the store sets the preset flag): a count, then per entry the
// key, the variant type 16 and the value.
constexpr int PreferencesSize = 4 + 3 * 12;
constexpr int VoiceImageAt = 12 + PreferencesSize + 4;
constexpr int MultiImageAt = VoiceImageAt + VoiceImageSize + 4;
constexpr int MuteSoloAt = MultiImageAt + MultiImageSize;
constexpr int LayoutAt = MuteSoloAt + 4 + 78;

class CurrentFormTest : public SavedStateTest {
protected:
    // Values that neither the shipped initial data nor a fresh store holds.
    void edit()
    {
        prefs.PQ_set(PrefConsoleId, 0x13);
        prefs.PQ_set(PrefDumpTransmitInterval, 40);
        ASSERT_TRUE(facade().SetValue(0x37, 4, 0x0D, 77));
        ASSERT_TRUE(facade().SetVoiceName(0, 3, "Glass Pad"));
        ASSERT_TRUE(facade().SetVoiceName(2, 31, "Last Kit"));
        ASSERT_TRUE(facade().MultiMap()->SetPartMute(3, true, false));
        ASSERT_TRUE(facade().MultiMap()->SetPartSolo(5, true, false));
    }

    // Other values in every place that edit() wrote.
    void overwrite()
    {
        prefs.values.clear();
        ASSERT_TRUE(facade().SetValue(0x37, 4, 0x0D, 12));
        // Saving stored the multi's edit blocks; a load fetches them from there.
        ASSERT_TRUE(facade().MultiMap()->StoreVoice(0, 0));
        ASSERT_TRUE(facade().SetVoiceName(0, 3, "Other"));
        facade().MultiMap()->ClearMuteSolo();
    }

    QString voiceName(int category, int voice) const
    {
        return api->synthMemory()->VoiceMap()->VceMem().GetVoiceName(category, voice).trimmed();
    }
};

struct Golden {
    const char* name;
    int offset;
    QByteArray bytes;
};

QByteArray text(const char* chars, int size)
{
    QByteArray bytes(chars);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Three entries: device number 0x13, dump interval 40, presets not received.
const QByteArray PreferenceMap = QByteArray::fromHex("00000003 "
                                                     "00000000 00000010 00000013 "
                                                     "00000204 00000010 00000028 "
                                                     "00000206 00000010 00000000");

const QByteArray MuteSoloRecord
    = QByteArray("mutesolo:3C0F6A9D-7E24-4B58-9D13-A5E82C47B06F|") + "......M....S" + QByteArray(20, '.');

// Offsets in the host's stream. In the voice image: header at 0, voice header at 32, names
// of 10 bytes from 64 (category 0 first, category 2 at 2560), records from 2944 (532 bytes
// for normal voices, 3004 from 136192 for drum voices; a normal record's name block follows
// its 64-byte common block, a drum record's its 32-byte one). In the multi image: headers,
// its one name at 64, then its record from 74: System (1 byte), Common (81), Reverb, Chorus
// and Master EQ (93 together), then 64 bytes per part.
const Golden GoldenBytes[] = {
    {"Tags", 0, "XDKS2000"},
    {"StateLength", 8, QByteArray::fromHex("00039d03")},
    {"PreferenceMap", 12, PreferenceMap},
    {"VoiceImageLength", VoiceImageAt - 4, QByteArray::fromHex("00039700")},
    {"VoiceHeader", VoiceImageAt, text("TERLA-RACK VOICE LIBRARY 1.00", 32)},
    {"VoiceSecondHeader", VoiceImageAt + 32, text("TERLA-RACK NORMAL+DRUM USER", 32)},
    {"NormalVoiceName", VoiceImageAt + 64 + 3 * 10, "Glass Pad"},
    {"DrumVoiceName", VoiceImageAt + 64 + 2560 + 31 * 10, "Last Kit"},
    {"NormalVoiceRecordName", VoiceImageAt + 2944 + 3 * 532 + 64, "Glass Pad"},
    {"DrumVoiceRecordName", VoiceImageAt + 2944 + 136192 + 31 * 3004 + 32, "Last Kit"},
    {"MultiImageLength", MultiImageAt - 4, QByteArray::fromHex("00000579")},
    {"MultiHeader", MultiImageAt, text("TERLA-RACK MULTI 1.00", 32)},
    {"MultiSecondHeader", MultiImageAt + 32, text("TERLA-RACK MULTI SETUP", 32)},
    {"MultiName", MultiImageAt + 64, "Init Multi"},
    {"MasterVolumeAndCommonName", MultiImageAt + 74, QByteArray("\x7F") + "Init Multi"},
    {"Part5VolumeAndPan", MultiImageAt + 74 + 175 + 4 * 64 + 0x0D, QByteArray::fromHex("4d40")},
    {"MuteSoloLength", MuteSoloAt, QByteArray::fromHex("0000004e")},
    {"MuteSoloRecord", MuteSoloAt + 4, MuteSoloRecord},
    {"LayoutEndMarker", LayoutAt, QByteArray::fromHex("00000000ffffffff")},
};

TEST_F(CurrentFormTest, IsWrittenByteForByte)
{
    edit();
    const QByteArray bytes = savedBytes();
    ASSERT_EQ(bytes.size(), LayoutAt + 8);
    for (const Golden& golden : GoldenBytes) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(bytes.mid(golden.offset, golden.bytes.size()).toHex(' '), golden.bytes.toHex(' '));
    }
}

TEST_F(CurrentFormTest, ReadBackRestoresEverything)
{
    edit();
    const QByteArray bytes = savedBytes();
    overwrite();
    ASSERT_EQ(loadBytes(bytes), S_OK);
    EXPECT_EQ(prefs.PQ_get(PrefDumpTransmitInterval).toInt(), 40);
    EXPECT_EQ(prefs.PQ_get(PrefConsoleId).toInt(), 0x13);
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), 3) << "masked to 0-15";
    EXPECT_EQ(facade().GetValue(0x37, 4, 0x0D), 77);
    EXPECT_EQ(voiceName(0, 3), QStringLiteral("Glass Pad"));
    EXPECT_TRUE(facade().MultiMap()->IsPartMuted(3));
    EXPECT_TRUE(facade().MultiMap()->IsPartSoloed(5));
    EXPECT_FALSE(facade().MultiMap()->IsPartMuted(5));
    EXPECT_EQ(prefs.layoutEnds, std::vector<bool> {true});
}

struct SaveCase {
    const char* name;
    uint64_t limit; // bytes the host's stream takes; 0 all
    HRESULT result;
    bool dirtyAfter;
};

class SaveDirtyTest : public CurrentFormTest, public testing::WithParamInterface<SaveCase> { };

// The document is clean only once the whole state is in the host's stream.
TEST_P(SaveDirtyTest, ClearsTheFlagOnlyAfterTheLastWrite)
{
    companion().DSL_setDocumentDirty(true);
    savedBytes(GetParam().result, GetParam().limit);
    EXPECT_EQ(companion().DSL_documentDirty(), GetParam().dirtyAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveDirtyTest,
                         testing::Values(SaveCase {"WholeState", 0, S_OK, false},
                                         SaveCase {"StreamFullInTheTags", 6, S_FALSE, true},
                                         SaveCase {"StreamFullInTheState", 100000, S_FALSE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
    bool preferencesApplied;
    bool voicesRestored;
    bool multiRestored;
};

QByteArray withByte(QByteArray bytes, int offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

QByteArray cutState(const QByteArray& bytes, int stateSize)
{
    return bytes.left(8) + QByteArray::fromHex("000000") + char(stateSize) + bytes.mid(12, stateSize);
}

class DamagedStateTest : public CurrentFormTest, public testing::WithParamInterface<DamageCase> { };

// What a state brings before the damage stays in force; nothing after it is applied.
TEST_P(DamagedStateTest, FailsWhereTheDamageIs)
{
    edit();
    const QByteArray bytes = GetParam().damage(savedBytes());
    overwrite();
    // Applying preferences without a device number would take this one.
    setting(ConfigKeys::ConsoleId, 7);
    EXPECT_EQ(loadBytes(bytes), E_FAIL);
    EXPECT_EQ(prefs.PQ_get(PrefDumpTransmitInterval).toInt(), GetParam().preferencesApplied ? 40 : 0);
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), GetParam().preferencesApplied ? 3 : 0);
    EXPECT_EQ(voiceName(0, 3), GetParam().voicesRestored ? QStringLiteral("Glass Pad") : QStringLiteral("Other"));
    EXPECT_EQ(facade().GetValue(0x37, 4, 0x0D), GetParam().multiRestored ? 77 : 12);
    EXPECT_TRUE(prefs.layoutEnds.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStateTest,
    testing::Values(DamageCase {"VersionText", [](const QByteArray& b) { return withByte(b, 7, '1'); }, false, false,
                                false},
                    DamageCase {"CutInsideThePreferences", [](const QByteArray& b) { return cutState(b, 20); }, false,
                                false, false},
                    DamageCase {"VoiceHeader", [](const QByteArray& b) { return withByte(b, VoiceImageAt, 'X'); }, true,
                                false, false},
                    DamageCase {"MultiHeader", [](const QByteArray& b) { return withByte(b, MultiImageAt, 'X'); }, true,
                                true, false},
                    DamageCase {"CutInsideTheVoiceImage", [](const QByteArray& b) { return cutState(b, 100); }, true,
                                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
