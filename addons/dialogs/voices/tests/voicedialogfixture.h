#pragma once
// What the voice dialogs' tests share: an application, a settings file of their own, the
// memory API of the shipped definitions that records every parameter write, and a modal
// run answered by the test's own steps.
#include "console/api/terlaimemapi.h"
#include "console/api/terlaimemapiqobject.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/voices/vcemem.h"
#include "utilities/dialogscript.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

// element, parameter, instance, value
using Write = std::tuple<int, int, int, int>;

class RecordingMemAPI : public TerlaIMemAPI {
public:
    explicit RecordingMemAPI(std::vector<Write>& writes) : writes_(writes) {}
    HRESULT MAPI_setValue(int16_t element, int16_t parameter, int16_t instance, int32_t value, int32_t flags,
                          int32_t mode) override
    {
        writes_.emplace_back(element, parameter, instance, value);
        return TerlaIMemAPI::MAPI_setValue(element, parameter, instance, value, flags, mode);
    }

private:
    std::vector<Write>& writes_;
};

class VoiceDialogFixture : public ::testing::Test {
protected:
    VoiceDialogFixture()
    {
        qputenv("TERLA_SETTINGS", home_.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        api = new RecordingMemAPI(writes);
    }
    ~VoiceDialogFixture() override
    {
        if (api)
            api->Release();
        app_.reset();
    }

    ITerlaVoiceData& voiceData() { return *api->companion(); }

    // Sets a stored voice's category code (an index of the voice lists' code table).
    void setVoiceCategory(int category, int voice, uint8_t code, uint8_t block = 0x41)
    {
        VCEMEM_PARAM param;
        const uint8_t address[3] = {block, 0x00, 0x0A};
        ASSERT_TRUE(api->synthMemory()->VoiceMap()->VceMem().FindVoiceParam(category, voice, address, &param));
        *param.bytes = code;
    }

    // Runs the dialog's execute(); `user` acts while it is shown modally. The dialog's
    // result code, or -1 when it was not run.
    // The dialog deletes itself after its run; deferred deletes are delivered before this
    // returns.
    template <class Dialog>
    int run(Dialog* dialog, const std::function<void(Dialog&)>& user)
    {
        int result = -1;
        NS_Utilities::DialogScript script([&](const NS_Utilities::DialogRequest& request) {
            NS_Utilities::DialogAnswer answer;
            if (request.kind != NS_Utilities::DialogKind::ModalRun)
                return answer;
            dialog->show();
            user(*dialog);
            result = dialog->isVisible() ? QDialog::Rejected : dialog->result();
            dialog->hide();
            answer.result = result;
            return answer;
        });
        dialog->execute();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return result;
    }

    std::vector<Write> writes;
    RecordingMemAPI* api = nullptr;

private:
    QTemporaryDir home_;
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
