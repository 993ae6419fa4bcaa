// The saved state in the host's stream: the older form's fixed part byte by byte, refusing
// what is not a state of ours, and the preferences completed from the settings and applied.
#include "console/state/savedstateform.h"

#include "console/map/prmctrl.h"
#include "console/tests/state/savedstatefixture.h"
#include "platform/uuidguid.h"

#include <cstring>

namespace {

const GUID First = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
const GUID Second = {0xA1A2A3A4, 0xB1B2, 0xC1C2, {9, 10, 11, 12, 13, 14, 15, 16}};
const GUID Third = {0x01020304, 0x0506, 0x0708, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}};
const GUID Fourth = {0xF1F2F3F4, 0xE1E2, 0xD1D2, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38}};

// The older form's fixed part, written byte by byte: little-endian fields.
QByteArray oldHeader(uint8_t deviceByte, int32_t flag)
{
    QByteArray bytes(SavedStateForm::OldHeaderSize, '\0');
    bytes[0] = 'Q';
    bytes[1] = char(deviceByte);
    int at = SavedStateForm::OldFirstBlockSize;
    for (const GUID& guid : {First, Second, Third, Fourth}) {
        at += 4;
        std::memcpy(bytes.data() + at, &guid, 16); // x86-64 keeps the GUID's fields little-endian
        at += 16;
    }
    std::memcpy(bytes.data() + at, &flag, 4);
    return bytes;
}

TEST(OldHeaderTest, ParsesTheFixedPart)
{
    QByteArray bytes = oldHeader(0x15, 0);
    // Golden bytes at the first GUID: 44 33 22 11 66 55 88 77 01 02 ...
    EXPECT_EQ(bytes.mid(244, 10).toHex(' '), QByteArray("44 33 22 11 66 55 88 77 01 02"));
    SavedStateForm::OldHeader header;
    ASSERT_TRUE(SavedStateForm::parseOldHeader(bytes, &header));
    EXPECT_EQ(header.deviceNumber, 5);
    EXPECT_EQ(header.midiOut, First);
    EXPECT_EQ(header.midiIn, Second);
    EXPECT_EQ(header.remoteOut, Third);
    EXPECT_EQ(header.remoteIn, Fourth);
    EXPECT_EQ(header.imagesFollow, 0);
}

struct RefusedHeader {
    const char* name;
    QByteArray bytes;
};

class RefusedHeaderTest : public testing::TestWithParam<RefusedHeader> { };

TEST_P(RefusedHeaderTest, IsNoState)
{
    SavedStateForm::OldHeader header;
    EXPECT_FALSE(SavedStateForm::parseOldHeader(GetParam().bytes, &header));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedHeaderTest,
                         testing::Values(RefusedHeader {"CutShort", oldHeader(1, 0).left(300)},
                                         RefusedHeader {"FlagTwo", oldHeader(1, 2)},
                                         RefusedHeader {"FlagNegative", oldHeader(1, -1)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedStateTest, OlderFormSetsThePortsAndTheDeviceNumber)
{
    ASSERT_EQ(loadBytes(oldHeader(0x05, 0)), S_OK);
    EXPECT_EQ(prefs.PQ_get(PrefMidiInGuid).toString(), uuidFromGuid(Second).toString());
    EXPECT_EQ(prefs.PQ_get(PrefMidiOutGuid).toString(), uuidFromGuid(First).toString());
    EXPECT_EQ(prefs.PQ_get(PrefRemoteInGuid).toString(), uuidFromGuid(Fourth).toString());
    EXPECT_EQ(prefs.PQ_get(PrefRemoteOutGuid).toString(), uuidFromGuid(Third).toString());
    EXPECT_EQ(prefs.PQ_get(PrefConsoleId).toInt(), 5);
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), 5);
    EXPECT_EQ(facade().VoiceMap()->DeviceNumber(), 5);
}

// The older form's images as the library files lay them out: a voice image whose normal
// voice 3 of category 0 carries a name in its record (header at 0, records from 2944 of 532
// bytes, the name block after the 64-byte common block), and a multi image whose record
// (from 74) sets the master volume and part 5's volume (System 1 byte, Common 81, effects
// and Master EQ 93, then 64 bytes per part).
QByteArray oldVoiceImage()
{
    QByteArray image(235264, '\0');
    image.replace(0, 29, "TERLA-RACK VOICE LIBRARY 1.00");
    image.replace(2944 + 3 * 532 + 64, 10, "Old Pad   ");
    return image;
}

QByteArray oldMultiImage()
{
    QByteArray image(1401, '\0');
    image.replace(0, 21, "TERLA-RACK MULTI 1.00");
    image[74] = char(100);
    image[74 + 175 + 4 * 64 + 0x0D] = char(77);
    return image;
}

class OlderFormImagesTest : public SavedStateTest {
protected:
    void SetUp() override
    {
        SavedStateTest::SetUp();
        // Every load ends by fetching the multi's edit blocks from its stored voice.
        ASSERT_TRUE(facade().MultiMap()->StoreVoice(0, 0));
        ASSERT_TRUE(facade().MultiMap()->SetPartMute(3, true, false));
    }
    QString voiceName(int category, int voice)
    {
        return facade().VoiceMap()->VceMem().GetVoiceName(category, voice).trimmed();
    }
};

TEST_F(OlderFormImagesTest, FlagOneLoadsBothImagesAndClearsMuteAndSolo)
{
    ASSERT_EQ(loadBytes(oldHeader(0x02, 1) + oldVoiceImage() + oldMultiImage()), S_OK);
    EXPECT_EQ(prefs.PQ_get(PrefMidiInGuid).toString(), uuidFromGuid(Second).toString());
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), 2);
    EXPECT_EQ(voiceName(0, 3), QStringLiteral("Old Pad"));
    EXPECT_EQ(facade().GetValue(0x00, 0, 0x00), 100);
    EXPECT_EQ(facade().GetValue(0x37, 4, 0x0D), 77);
    EXPECT_FALSE(facade().MultiMap()->IsPartMuted(3));
}

// The ports and the device number came before the images and stay; the voice image came
// whole and is in memory, the multi image did not.
TEST_F(OlderFormImagesTest, ImagesCutShortFailAfterThePreferences)
{
    const int volume = facade().GetValue(0x37, 4, 0x0D);
    ASSERT_NE(volume, 77);
    EXPECT_EQ(loadBytes(oldHeader(0x02, 1) + oldVoiceImage() + oldMultiImage().left(600)), E_FAIL);
    EXPECT_EQ(prefs.PQ_get(PrefMidiInGuid).toString(), uuidFromGuid(Second).toString());
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), 2);
    EXPECT_EQ(voiceName(0, 3), QStringLiteral("Old Pad"));
    EXPECT_EQ(facade().GetValue(0x37, 4, 0x0D), volume);
}

struct RefusedStream {
    const char* name;
    QByteArray bytes;
    HRESULT result; // E_FAIL, or the stream's answer to a short read (S_FALSE)
};

class RefusedStreamTest : public SavedStateTest, public testing::WithParamInterface<RefusedStream> { };

// A stream that is not a state of ours fails before any preference changes.
TEST_P(RefusedStreamTest, ChangesNothing)
{
    prefs.PQ_set(PrefConsoleId, 3);
    const QMap<int, QVariant> before = prefs.values;
    EXPECT_EQ(loadBytes(GetParam().bytes), GetParam().result);
    EXPECT_EQ(prefs.values, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStreamTest,
    testing::Values(RefusedStream {"Version1999", QByteArray("XDKS1999") + QByteArray(8, '\0'), E_FAIL},
                    RefusedStream {"CutInsideTheFirstBlock", oldHeader(1, 0).left(200), S_FALSE},
                    RefusedStream {"CutInsideTheGuids", oldHeader(1, 0).left(280), E_FAIL},
                    RefusedStream {"CutInsideTheFlag", oldHeader(1, 0).left(322), S_FALSE},
                    RefusedStream {"OldFormWithForeignFlag", oldHeader(1, 7), E_FAIL},
                    RefusedStream {"LengthOver16MiB", QByteArray("XDKS2000") + QByteArray::fromHex("01000001"), E_FAIL},
                    RefusedStream {"LengthBeyondTheStream", QByteArray("XDKS2000") + QByteArray::fromHex("00000100"),
                                   S_FALSE},
                    RefusedStream {"Empty", QByteArray(), S_FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedStateTest, SettingsCompleteMissingPreferences)
{
    const QUuid own = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    prefs.PQ_set(PrefMidiInGuid, own.toString());
    setting(ConfigKeys::InGuid, other.toString());
    setting(ConfigKeys::OutGuid, other.toString());
    setting(ConfigKeys::ConsoleId, 21);
    setting(ConfigKeys::DumpTransmitInterval, 40);
    EXPECT_EQ(api->MAPI_applyPreferences(), S_OK);
    EXPECT_EQ(prefs.PQ_portGuid(false), own);
    EXPECT_EQ(prefs.PQ_portGuid(true), other);
    EXPECT_EQ(prefs.PQ_get(PrefRemoteInGuid).toString(), QUuid().toString());
    EXPECT_EQ(prefs.PQ_get(PrefConsoleId).toInt(), 21);
    EXPECT_EQ(prefs.PQ_get(PrefDumpTransmitInterval).toInt(), 40);
    // The device number in messages is masked to 0-15.
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), 5);
}

TEST_F(SavedStateTest, WithoutConsoleIdTheDeviceNumberIsZero)
{
    EXPECT_EQ(api->MAPI_applyPreferences(), S_OK);
    EXPECT_EQ(prefs.PQ_get(PrefConsoleId).toInt(), 0);
    EXPECT_EQ(facade().MultiMap()->DeviceNumber(), 0);
}

} // namespace
