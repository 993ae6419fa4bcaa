/*
 * The model answers the controls' questions about range, default and text from a small table and
 * passes values on to FakeDevice. Writes made by controls are recorded on the way, while store()
 * goes around the record to play the device's part. A test defines and stores first and then
 * binds, because the binding refreshes each control once with what is there. Tests read and set
 * the public fields directly.
 */
#pragma once
// The widgets' test model: the framework's fake device with ranges, defaults, value texts
// and a layer binding, counting every write.
#include "memapi/tests/fakedevice.h"

#include <QApplication>
#include <QWidget>

#include <map>

// These initial values also serve for a parameter that was not defined: 0 to 127, default 64, no
// alternative.
struct ParamInfo {
    int min = 0;
    int max = 127;
    int defaultValue = 64;
    int altDefault = -1; // -1: none
};

class TestModel : public FakeDevice {
public:
    // A second definition replaces the first. It neither touches the stored value nor tells bound
    // controls, so the window has to be bound again afterwards.
    void define(int element, int parameter, ParamInfo info) { params_[{element, parameter}] = info; }

    // The instance is ignored, so all instances of a parameter share one range.
    int32_t MAPI_minValue(int16_t element, int16_t parameter, int16_t, HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        return info(element, parameter).min;
    }
    int32_t MAPI_maxValue(int16_t element, int16_t parameter, int16_t, HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        return info(element, parameter).max;
    }
    int32_t MAPI_defaultValue(int16_t element, int16_t parameter, int16_t, bool alternative, HRESULT* err) override
    {
        const ParamInfo p = info(element, parameter);
        // Without an alternative the call fails but still returns the normal default: {0, 127, 64,
        // -1} gives 64 with E_FAIL. An alternative of 0 is valid, as only negative numbers mean
        // none.
        if (err)
            *err = (alternative && p.altDefault < 0) ? E_FAIL : S_OK;
        return alternative && p.altDefault >= 0 ? p.altDefault : p.defaultValue;
    }
    HRESULT MAPI_setValue(int16_t element, int16_t parameter, int16_t instance, int32_t value, int32_t flags,
                          int32_t mode) override
    {
        // The write is recorded before the device sees it, so it counts whatever the base class
        // answers. The flags are not kept.
        writes.push_back({element, parameter, instance, value, mode});
        return FakeDevice::MAPI_setValue(element, parameter, instance, value, flags, mode);
    }
    HRESULT MAPI_valueText(int16_t instance, int32_t table, QString* text, QPixmap*, int32_t value, int32_t,
                           int16_t, int16_t) override
    {
        // The request is remembered even if the caller wants no text.
        lastTextRequest = {instance, table, value};
        if (text)
            *text = QStringLiteral("v%1").arg(value);
        return S_OK;
    }
    int32_t MAPI_valueFromDisplay(int32_t, float number, HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        // Displayed numbers are tenths of a value, so 12.5 gives 125; the cast drops any fraction
        // towards zero.
        return static_cast<int32_t>(number * 10);
    }
    int32_t MAPI_sampleRate(HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        return sampleRate;
    }
    bool MAPI_pasteCompatible(int16_t, int16_t, int32_t, HRESULT*) override { return pasteAccepted; }
    HRESULT MAPI_save4undo(TMemProxy*) override
    {
        ++undoSaves;
        return S_OK;
    }
    // As the device model binds a window: signals blocked and the counter raised around the
    // connection and the first refresh of every control.
    HRESULT MAPI_applyLayer(QObject* root, int32_t layer) override
    {
        QList<QObject*> objects = root->findChildren<QObject*>();
        // findChildren() goes through all levels but leaves out the root, which may be a control
        // itself.
        objects.prepend(root);
        for (QObject* object : objects) {
            auto* proxy = dynamic_cast<TMemProxy*>(object);
            if (!proxy)
                continue;
            // The earlier state is restored below, so an object that was blocked before stays
            // blocked.
            const bool blocked = object->blockSignals(true);
            ++proxy->silentCounter();
            MAPI_connectProxy(proxy, layer);
            --proxy->silentCounter();
            object->blockSignals(blocked);
            // The refresh runs with the object's earlier signal state, so listeners can hear of
            // the new value, but with the counter raised again so that the control can tell it
            // from a user's change.
            ++proxy->silentCounter();
            proxy->process(nullptr, 0, 1);
            --proxy->silentCounter();
        }
        return S_OK;
    }
    // Sets a value as the device would, without counting it as a control's write.
    void store(int element, int parameter, int instance, int value)
    {
        // The qualified call skips the override above, so nothing is added to the writes.
        FakeDevice::MAPI_setValue(static_cast<int16_t>(element), static_cast<int16_t>(parameter),
                                  static_cast<int16_t>(instance), value, 0, 0);
    }
    // Lets the notification task deliver and the GUI thread handle what it posted.
    void settle()
    {
        // Each round handles events for about 5 ms at most and returns early when none are
        // pending. Several rounds give events posted in between a chance.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    struct Write {
        int element, parameter, instance, value, mode;
    };
    struct TextRequest {
        int instance, table, value;
    };
    std::vector<Write> writes;
    TextRequest lastTextRequest{};
    int sampleRate = 48000;
    bool pasteAccepted = true;
    int undoSaves = 0;

private:
    // Looking up with find() adds no entry for an unknown parameter, which operator[] would do.
    ParamInfo info(int element, int parameter) const
    {
        auto it = params_.find({element, parameter});
        return it == params_.end() ? ParamInfo{} : it->second;
    }
    std::map<std::pair<int, int>, ParamInfo> params_;
};
