#pragma once
// The transfer dialogs' tests: a memory API whose companion records the stops and sends
// that reach it, preferences in a map, a settings file of the test's own, and the bare
// forms handed that memory API. Modal runs are answered by the test's scenario, which
// plays the device's reports and the user's clicks while the dialog "runs".
#include "appserver/appserver.h"
#include "console/api/terlaimemapiqobject.h"
#include "memapi/stdimemapi.h"
#include "utilities/dialogscript.h"
#include "utilities/iprefsquery.h"
#include "utilities/tests/withapplication.h"

#include <QDialog>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The companion as far as the dialogs reach it: it records stops and voice sends; the
// requests have no device model behind them and do nothing.
class RecordingCompanion : public TerlaIMemAPIQObject {
public:
    RecordingCompanion() : TerlaIMemAPIQObject(nullptr) {}

    void stopBulk() override { ++stops; }
    bool currentVoice(short* category, short* voice, bool* found) override
    {
        *category = current.category;
        *voice = current.voice;
        *found = current.found;
        return current.recorded;
    }
    void sendBlockBulk(int category, int part) override { blockSends.push_back({category, part}); }
    void sendCategoryBulk(int category) override { categorySends.push_back(category); }

    struct Current {
        short category = 0;
        short voice = 0;
        bool found = false;
        bool recorded = false;
    } current;
    int stops = 0;
    std::vector<std::pair<int, int>> blockSends;
    std::vector<int> categorySends;
};

class MapPrefs : public IPrefsQuery {
public:
    QVariant PQ_get(int key) override { return values.value(key); }
    QUuid PQ_portGuid(bool) override { return QUuid(); }
    HRESULT PQ_set(int key, const QVariant& value) override
    {
        values.insert(key, value);
        ++writes;
        return S_OK;
    }
    HRESULT PQ_queryHost(void**) override { return E_NOTIMPL; }
    HRESULT PQ_save(QDataStream&) override { return E_NOTIMPL; }
    HRESULT PQ_load(QDataStream&) override { return E_NOTIMPL; }
    HRESULT PQ_saveLayout(QDataStream&) override { return E_NOTIMPL; }
    HRESULT PQ_loadLayout(QDataStream&) override { return E_NOTIMPL; }

    QMap<int, QVariant> values;
    int writes = 0;
};

class TransferApi : public StdIMemAPI {
public:
    TransferApi(QObject* companion, IPrefsQuery* prefs)
    {
        qself_ = companion;
        prefs_ = prefs;
    }

    HRESULT MAPI_valueText(int16_t, int32_t kind, QString* text, QPixmap*, int32_t value, int32_t, int16_t,
                           int16_t) override
    {
        const QStringList& texts = kind == 3 ? receiveTypes : kind == 4 ? transmitTypes : QStringList();
        *text = value >= 0 && value < texts.size() ? texts.at(value) : QString();
        return S_OK;
    }
    TMIDIProxyInOut* MAPI_portAccessor(int32_t channel) override
    {
        return channel == 0 || channel == 1 ? ports[channel] : nullptr;
    }
    HRESULT MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery*, int32_t channel, IClientServices*) override
    {
        bindings.push_back({port, channel});
        return S_OK;
    }
    IClientServices* MAPI_cs() override { return services; }

    QStringList receiveTypes, transmitTypes;
    TMIDIProxyInOut* ports[2] = {};
    std::vector<std::pair<TMIDIProxyInOut*, int>> bindings;
    IClientServices* services = nullptr;

protected:
    ~TransferApi() override { qself_ = nullptr; }
};

// A bare form handed the test's memory API.
template <class Form>
class Tested : public Form {
public:
    Tested() : Form(nullptr, QString(), true, Qt::WindowFlags()) {}
    IMemAPI* memAPI() override { return api; }
    IMemAPI* api = nullptr;
};

class TransferTest : public WithApplication {
protected:
    void SetUp() override
    {
        CAppServer::Instance();
        ASSERT_TRUE(settingsDir.isValid());
        qputenv("TERLA_SETTINGS", settingsDir.filePath(QStringLiteral("settings.ini")).toUtf8());
        companion = std::make_unique<RecordingCompanion>();
        api = new TransferApi(companion.get(), &prefs);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        api->Release();
        companion.reset();
        qunsetenv("TERLA_SETTINGS");
        CAppServer::Instance().release();
    }

    template <class Form>
    Tested<Form>* make()
    {
        auto* form = new Tested<Form>();
        form->api = api;
        return form;
    }

    // Answers the next modal run with the scenario, run while the dialog would be shown;
    // the run ends with the dialog's own result when the scenario made it finish.
    void whileRunning(std::function<void(QDialog*)> scenario)
    {
        // A script gives back the handler it replaced when it goes: the old one goes first.
        script.reset();
        script = std::make_unique<NS_Utilities::DialogScript>([this, scenario](const NS_Utilities::DialogRequest& r) {
            NS_Utilities::DialogAnswer answer;
            if (r.kind != NS_Utilities::DialogKind::ModalRun) {
                boxes.push_back(r.text);
                answer.result = QMessageBox::Ok;
                return answer;
            }
            ++runs;
            bool ended = false;
            QObject::connect(r.dialog, &QDialog::finished, r.dialog, [&ended] { ended = true; });
            scenario(r.dialog);
            finishedInScenario = ended;
            answer.result = ended ? r.dialog->result() : QDialog::Rejected;
            return answer;
        });
    }

    // Fires a single-shot timer as its time-out would, after checking that it runs.
    static void fire(QTimer* timer)
    {
        ASSERT_TRUE(timer && timer->isActive());
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
    }

    // Delivers what other threads posted to the GUI thread.
    static void deliverPosted() { QCoreApplication::sendPostedEvents(); }

    QTemporaryDir settingsDir;
    MapPrefs prefs;
    std::unique_ptr<RecordingCompanion> companion;
    TransferApi* api = nullptr;
    std::unique_ptr<NS_Utilities::DialogScript> script;
    int runs = 0;
    bool finishedInScenario = false;
    std::vector<QString> boxes;
};
