// The saved state in the host's stream: the older form's fixed part byte by byte, refusing
// what is not a state of ours, and the preferences completed from the settings and applied.
#include "console/state/savedstateform.h"

#include "console/map/prmctrl.h"
#include "console/tests/api/apifixture.h"
#include "platform/memorystream.h"
#include "platform/uuidguid.h"
#include "utilities/configkeys.h"
#include "utilities/iprefsquery.h"
#include "utilities/settings.h"

#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Preferences in a plain map, saved in Qt's own form.
class MapPrefs : public IPrefsQuery {
public:
    QVariant PQ_get(int key) override { return values.value(key); }
    QUuid PQ_portGuid(bool output) override
    {
        return QUuid::fromString(values.value(output ? PrefMidiOutGuid : PrefMidiInGuid).toString());
    }
    HRESULT PQ_set(int key, const QVariant& value) override
    {
        values.insert(key, value);
        return S_OK;
    }
    HRESULT PQ_queryHost(void**) override { return E_FAIL; }
    HRESULT PQ_save(QDataStream& stream) override
    {
        stream << values;
        return S_OK;
    }
    HRESULT PQ_load(QDataStream& stream) override
    {
        stream >> values;
        return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
    }
    HRESULT PQ_saveLayout(QDataStream&) override { return S_OK; }
    HRESULT PQ_loadLayout(QDataStream&) override { return S_OK; }
    QMap<int, QVariant> values;
};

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

class SavedStateTest : public ApiFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("TERLA_SETTINGS", folder.filePath(QStringLiteral("settings.ini")).toUtf8());
        ApiFixture::SetUp();
        api->MAPI_setPortAccessor(nullptr, &prefs, 0, nullptr);
    }

    HRESULT loadBytes(const QByteArray& bytes)
    {
        MemoryStream* stream = MemoryStream::Create(bytes.constData(), size_t(bytes.size()));
        const HRESULT result = api->MAPI_loadFromStream(stream);
        stream->Release();
        return result;
    }

    void setting(const char* name, const QVariant& value)
    {
        NS_Utilities::openSettings()->setValue(ConfigKeys::key(name), value);
    }

    QTemporaryDir folder;
    MapPrefs prefs;
};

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

struct RefusedStream {
    const char* name;
    QByteArray bytes;
};

class RefusedStreamTest : public SavedStateTest, public testing::WithParamInterface<RefusedStream> { };

// A stream that is not a state of ours fails before any preference changes.
TEST_P(RefusedStreamTest, ChangesNothing)
{
    prefs.PQ_set(PrefConsoleId, 3);
    const QMap<int, QVariant> before = prefs.values;
    EXPECT_NE(loadBytes(GetParam().bytes), S_OK);
    EXPECT_EQ(prefs.values, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStreamTest,
    testing::Values(RefusedStream {"Version1999", QByteArray("XDKS1999") + QByteArray(8, '\0')},
                    RefusedStream {"CutInsideTheGuids", oldHeader(1, 0).left(280)},
                    RefusedStream {"OldFormWithForeignFlag", oldHeader(1, 7)},
                    RefusedStream {"LengthOver16MiB", QByteArray("XDKS2000") + QByteArray::fromHex("01000001")},
                    RefusedStream {"LengthBeyondTheStream", QByteArray("XDKS2000") + QByteArray::fromHex("00000100")},
                    RefusedStream {"Empty", QByteArray()}),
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
