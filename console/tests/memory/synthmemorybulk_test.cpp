// How the device memory routes bulk work and system-exclusive input to the maps' engines.
#include "console/memory/synthmemory.h"
#include "utilities/dialogscript.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records what it is asked, as "<map> <operation>".
class RecordingEngine : public IPrmBulkEngine {
public:
    // Both engines of a test write to the one list passed in here, so it also shows the order of
    // calls across the two maps. The engine borrows both pointers, so the list must outlive it.
    RecordingEngine(const char* map, QStringList* log) : m_map(map), m_log(log) {}

    bool LoadBulkDefinitions(CPrmCtrl& map, const QString& path) override
    {
        // Keeping just the last path section leaves the install or temporary folder out of the
        // log. The entry is written before the result is returned, so a load scripted to fail is
        // recorded too.
        Log(QString("load %1 %2").arg(map.IsMultiMap() ? "multi" : "voice").arg(path.section('/', -1)));
        return loads;
    }
    QObject* Signals() override { return nullptr; }
    CURRENT_VOICE CurrentVoice() const override { return current; }
    void SetCurrentVoice(int category, int voice) override { Log(QString("current %1 %2").arg(category).arg(voice)); }
    void OnSysExIn(const uint8_t* bytes, int length) override
    {
        Log("input " + QByteArray(reinterpret_cast<const char*>(bytes), length).toHex(' ').toUpper());
    }
    // The request and output counts differ on purpose: index 2 is out of range for requests but in
    // range for outputs, so a bound taken from the wrong count shows up.
    int BulkRequestCount() const override { return 2; }
    int BulkOutCount() const override { return 3; }
    QString BulkOutName(int i) const override { return QString("Out %1").arg(i); }
    int CurrentTemplate() const override { return currentTemplate; }
    bool RequestPreset(int i) override { return Log(QString("preset %1").arg(i)); }
    bool RequestMulti() override { return Log("multi"); }
    bool RequestCurrentVoice() override { return Log("current voice"); }
    bool RequestUserBank(int i) override { return Log(QString("user bank %1").arg(i)); }
    bool SendMulti() override { return Log("send multi"); }
    bool BuildUserBankDump(int i) override { return Log(QString("send user bank %1").arg(i)); }
    bool BuildCategoryDump(int tmpl, int part, bool secondImage, int category) override
    {
        // The flag prints as 0 or 1, so the entry reads as template, part, second image and
        // category, four numbers in the order of the parameters.
        return Log(QString("send category %1 %2 %3 %4").arg(tmpl).arg(part).arg(secondImage).arg(category));
    }
    bool BuildBlockDump(int a, int b) override { return Log(QString("send blocks %1 %2").arg(a).arg(b)); }
    bool BuildLibraryVoiceDump(ILibraryDocument*, int, int) override { return Log("send library"); }
    bool SendMultipleHeader() override { return Log("header"); }
    bool SendMultipleFooter() override { return Log("footer"); }
    // Log comes first in the expression, so the step is recorded even when the engine reports that
    // nothing is left to send.
    bool SendNextMessage() override { return Log("step") && more; }
    void Stop() override { Log("stop"); }
    int GetSendProgress() const override { return progress; }

    // The public fields are the engine's scripted answers. A test sets them through its raw
    // pointer before it calls the facade.
    CURRENT_VOICE current;
    bool loads = true;
    int currentTemplate = -1;
    bool more = false;
    int progress = 0;

private:
    // Returns true so that an operation can record itself and report success in one return
    // statement.
    bool Log(const QString& what)
    {
        *m_log << QString(m_map) + " " + what;
        return true;
    }
    const char* m_map;
    QStringList* m_log;
};

// Gives a real device memory two recording engines, one for the multi map and one for the voice
// map, that share a log. Tests call the facade and then compare the log with the calls they
// expect.
class FacadeBulk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(memory.VoiceMap(), nullptr);
        auto multiEngine = std::make_unique<RecordingEngine>("multi", &log);
        auto voiceEngine = std::make_unique<RecordingEngine>("voice", &log);
        // The raw pointers are taken before the moves, which leave the unique_ptrs null. The maps
        // own the engines from then on, so these pointers are valid only while the maps keep them.
        multi = multiEngine.get();
        voice = voiceEngine.get();
        memory.MultiMap()->SetBulkEngine(std::move(multiEngine));
        memory.VoiceMap()->SetBulkEngine(std::move(voiceEngine));
    }

    QStringList Log()
    {
        // Swapping with an empty list hands over the entries and clears the log in one step, so a
        // later check sees only what happened since this one.
        QStringList taken;
        taken.swap(log);
        return taken;
    }

    CSynthMemory memory{nullptr};
    QStringList log;
    RecordingEngine* multi = nullptr;
    RecordingEngine* voice = nullptr;
};

TEST_F(FacadeBulk, EachOperationGoesToItsMapsEngine)
{
    EXPECT_TRUE(memory.RequestPresetVoiceBulk(nullptr));
    // The request for the current voice is the one call in this group that reaches the multi
    // engine. The other six go to the voice engine.
    EXPECT_TRUE(memory.RequestCurrentVoiceBulk(nullptr));
    EXPECT_TRUE(memory.RequestUserVoiceBulk(1, nullptr));
    EXPECT_TRUE(memory.SendUserVoiceBulk(2, nullptr));
    EXPECT_TRUE(memory.SendBlockBulk(3, 4, nullptr));
    EXPECT_TRUE(memory.SendMultipleHeader());
    EXPECT_TRUE(memory.SendMultipleFooter(nullptr));
    EXPECT_EQ(Log(), (QStringList{"voice preset 0", "multi current voice", "voice user bank 1", "voice send user bank 2",
                                  "voice send blocks 3 4", "voice header", "voice footer"}));
    // The sending map is remembered from the last send. After the voice sends it is the voice map,
    // and the multi send below switches it.
    EXPECT_EQ(memory.SendingMap(), memory.VoiceMap());
    EXPECT_TRUE(memory.SendMultiBulk(nullptr));
    EXPECT_EQ(memory.SendingMap(), memory.MultiMap());
    EXPECT_EQ(Log(), QStringList{"multi send multi"});
}

TEST_F(FacadeBulk, AMultiRequestClearsMuteAndSoloFirst)
{
    // Mutes part 2: the address is 1, 2, 0 and the value is 1. Without this the check for 0 after
    // the request would prove nothing.
    ASSERT_TRUE(memory.SetValue(1, 2, 0, 1));
    ASSERT_TRUE(memory.RequestMultiBulk(nullptr));
    EXPECT_EQ(memory.GetValue(1, 2, 0), 0);
    EXPECT_EQ(Log(), QStringList{"multi multi"});
}

TEST_F(FacadeBulk, TheCurrentVoiceIsSentFromTheCategoryOfItsTemplate)
{
    // Template 1 must select category 2, with part 0 and the first image. The facade derives the
    // category from the engine's answer, because the caller passes no voice at all.
    voice->currentTemplate = 1;
    ASSERT_TRUE(memory.SendCurrentVoiceBulk(nullptr));
    EXPECT_EQ(Log(), QStringList{"voice send category 1 0 0 2"}) << "Drum User is the first drum category";
    // A template of -1 stands for no template; the send then falls back to template 0 and category
    // 0 instead of passing -1 on.
    voice->currentTemplate = -1;
    ASSERT_TRUE(memory.SendCurrentVoiceBulk(nullptr));
    EXPECT_EQ(Log(), QStringList{"voice send category 0 0 0 0"});
}

TEST_F(FacadeBulk, StepsAndStopsGoToBothEnginesAndProgressToTheSendingOne)
{
    // Only the voice engine has more to send. The multi engine's step returns false, and the voice
    // engine must still be stepped and its true must reach the caller.
    voice->more = true;
    EXPECT_TRUE(memory.SendNextBulkMessage());
    memory.StopBulk();
    EXPECT_EQ(Log(), (QStringList{"multi step", "voice step", "multi stop", "voice stop"}));
    voice->progress = 40;
    // This send makes the voice map the sending one, so the progress below is the voice engine's
    // 40 and not the multi engine's 0.
    memory.SendUserVoiceBulk(0, nullptr);
    EXPECT_EQ(memory.GetSendProgress(), 40);
}

TEST_F(FacadeBulk, BulkNamesComeFromTheOutputListWithinItsBounds)
{
    QString text = "x";
    EXPECT_TRUE(memory.GetBulkReqName(1, &text));
    EXPECT_EQ(text, "Out 1");
    // Index 2 equals the request count, so it is refused even though the output list has an "Out
    // 2". The refusal also empties the string, which still held "Out 1".
    EXPECT_FALSE(memory.GetBulkReqName(2, &text)) << "only two requests";
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(memory.GetBulkOutName(2, &text));
    EXPECT_FALSE(memory.GetBulkOutName(3, &text));
    EXPECT_FALSE(memory.GetBulkOutName(-1, &text));
}

TEST_F(FacadeBulk, SysExGoesToTheMultiMapThenTheVoiceMap)
{
    const uint8_t bytes[] = {0x7D, 0x00, 0xF7};
    // With the last argument true the facade puts F0 in front, so three bytes go in and four
    // arrive. With false the bytes are passed on as they are. The length counts only the bytes
    // given.
    memory.DispatchSysExIn(bytes, 3, true);
    memory.DispatchSysExIn(bytes, 3, false);
    EXPECT_EQ(Log(), (QStringList{"multi input F0 7D 00 F7", "voice input F0 7D 00 F7", "multi input 7D 00 F7",
                                  "voice input 7D 00 F7"}));
}

TEST_F(FacadeBulk, ALoadedVoiceBecomesTheVoiceEnginesCurrentVoice)
{
    ASSERT_TRUE(memory.LoadVoice(1, 7));
    EXPECT_EQ(Log(), QStringList{"voice current 1 7"});
    // Voice 128 is refused, and the engine's current voice must then stay as it was. The check
    // above already drained the first entry, so an empty log proves it.
    EXPECT_FALSE(memory.LoadVoice(1, 128));
    EXPECT_TRUE(Log().isEmpty());
}

// Records what the map tells the surface.
class RecordingSurface : public IPrmSurface {
public:
    explicit RecordingSurface(QStringList* log) : m_log(log) {}
    bool SetupRemote(CPrmCtrl&, int model, const QString& folder) override
    {
        *m_log << QString("setup %1 %2").arg(model).arg(folder.section('/', -1));
        return true;
    }
    void SetBankList(const CVoiceBanks* banks) override { *m_log << QString("banks %1").arg(banks->Count()); }
    void ParamChanged(const REMOTE_CHANGE& change) override
    {
        *m_log << QString("changed %1").arg(QByteArray(reinterpret_cast<const char*>(change.address), 3).toHex().constData());
    }
    void UpdateMuteLed(int part, bool muted) override { *m_log << QString("mute led %1 %2").arg(part).arg(muted); }
    void UpdateSoloLed(int part, bool soloed) override { *m_log << QString("solo led %1 %2").arg(part).arg(soloed); }
    void RefreshSurface(int flags) override { *m_log << QString("refresh %1").arg(flags); }
    void OnRemoteMidiIn(uint8_t a, uint8_t b, uint8_t c, int fromSurface, REMOTE_REPLY* reply) override
    {
        *m_log << QString("in %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(fromSurface);
        // The reply is optional, hence the null test. Answering only when the second byte is 0x10
        // lets a test choose whether the surface replies.
        if (reply && b == 0x10)
            *reply = REMOTE_REPLY{0x37, 2, 0x0D};
    }
    QObject* Signals() override { return nullptr; }

private:
    QStringList* m_log;
};

TEST(FacadeSetup, EnginesAndTheSurfaceArePluggedInBeforeEachMapLoads)
{
    QStringList log;
    // The callback runs for a map before its definitions load, which is the only way to see the
    // load calls: they happen inside this constructor. The log is declared first because the
    // engines and surfaces keep its address.
    CSynthMemory memory(nullptr, [&log](CPrmCtrl& map) {
        map.SetBulkEngine(std::make_unique<RecordingEngine>("engine", &log));
        map.SetSurface(std::make_unique<RecordingSurface>(&log));
    });
    ASSERT_NE(memory.VoiceMap(), nullptr);
    // Guards the at() calls below, which must not be given an index past the end.
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.at(0), "engine load multi LQTERLA-RACK.tpm");
    EXPECT_EQ(log.at(1), "setup 1 TERLA-RACK") << "the multi map only";
    EXPECT_EQ(log.at(2), "engine load voice TERLA-RACK.tpm");
    // Only the prefix is compared, so the test does not depend on how many banks the shipped
    // definitions hold.
    EXPECT_TRUE(log.at(3).startsWith("banks ")) << log.at(3).toStdString();
    log.clear();

    ASSERT_TRUE(memory.SetValue(0x37, 2, 0x0D, 90));
    // A mute reaches the surface as an LED update for part 2, not as a parameter change, so the
    // log gets one entry for each of the two writes.
    ASSERT_TRUE(memory.SetValue(1, 2, 0, 1));
    EXPECT_EQ(log, (QStringList{"changed 37020d", "mute led 2 1"}));
    log.clear();
    // Only two bytes are sent, and the missing third arrives as 0: B0 10 is logged as 176 16 0.
    // Both maps have a surface, yet there is one entry, so the input goes to one of them only.
    const uint8_t in[] = {0xB0, 0x10};
    REMOTE_REPLY reply;
    memory.DispatchRemoteIn(in, 2, 0, &reply);
    EXPECT_EQ(log, QStringList{"in 176 16 0 1"});
    EXPECT_EQ(reply.element, 0x37) << "the surface's reply reaches the caller";
    EXPECT_EQ(reply.instance, 2);
    EXPECT_EQ(reply.parameter, 0x0D);
}

TEST(FacadeSetup, AnEngineThatCannotLoadFailsItsMap)
{
    QStringList log;
    // Must exist before the memory is built, because the failure dialog is raised during
    // construction and the script has to catch it.
    NS_Utilities::DialogScript script;
    int maps = 0;
    CSynthMemory memory(nullptr, [&log, &maps](CPrmCtrl& map) {
        auto engine = std::make_unique<RecordingEngine>("engine", &log);
        // The counter is 0 for the first map, which gives true, and 1 for the second, which gives
        // false. Only the voice map's load fails.
        engine->loads = maps++ == 0;  // the multi map comes first
        map.SetBulkEngine(std::move(engine));
    });
    EXPECT_NE(memory.MultiMap(), nullptr);
    EXPECT_NE(memory.VoiceMap(), nullptr) << "kept, so that a reload runs it again";
    EXPECT_EQ(memory.MultiMap()->VoiceMap(), nullptr) << "but not linked";
    ASSERT_EQ(script.requestCount(), 1u);
    EXPECT_TRUE(script.requests().at(0).text.startsWith("Failed creating voice memory map!"));
}

}  // namespace
