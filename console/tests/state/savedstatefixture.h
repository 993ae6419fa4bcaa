#pragma once
// A memory-API object on the shipped definition files with preferences in a plain map, a
// settings file of the test's own and the host's stream as a memory stream.
#include "console/tests/api/apifixture.h"
#include "platform/memorystream.h"
#include "utilities/configkeys.h"
#include "utilities/iprefsquery.h"
#include "utilities/settings.h"

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <vector>

// Preferences in a plain map, saved in Qt's own form; the layout is the end marker alone, as
// the user-interface server writes it without windows.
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
        QMap<int, QVariant> loaded;
        stream >> loaded;
        if (stream.status() != QDataStream::Ok)
            return E_FAIL;
        values = loaded;
        return S_OK;
    }
    HRESULT PQ_saveLayout(QDataStream& stream) override
    {
        stream << QVariant();
        return S_OK;
    }
    HRESULT PQ_loadLayout(QDataStream& stream) override
    {
        QVariant end;
        stream >> end;
        layoutEnds.push_back(stream.status() == QDataStream::Ok && !end.isValid() && stream.atEnd());
        return S_OK;
    }
    QMap<int, QVariant> values;
    // Per layout load: whether it found the end marker as the stream's last bytes.
    std::vector<bool> layoutEnds;
};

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

    // What MAPI_saveToStream wrote; the stream holds at most limit bytes when one is given.
    QByteArray savedBytes(HRESULT expected = S_OK, uint64_t limit = 0)
    {
        MemoryStream* stream = MemoryStream::Create();
        if (limit)
            stream->SetMaximumSize(limit);
        EXPECT_EQ(api->MAPI_saveToStream(stream), expected);
        const std::vector<uint8_t> contents = stream->Contents();
        stream->Release();
        return QByteArray(reinterpret_cast<const char*>(contents.data()), qsizetype(contents.size()));
    }

    void setting(const char* name, const QVariant& value)
    {
        NS_Utilities::openSettings()->setValue(ConfigKeys::key(name), value);
    }

    QTemporaryDir folder;
    MapPrefs prefs;
};
