#pragma once
// The bulk dump engine of one parameter map: its bulk definitions, the paced sending of
// dumps built from the map's memory, and requests with the checking and storing of the
// dumps the device answers with.
#include "console/map/prmctrlhooks.h"
#include "console/transfers/bulkdefinitions.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CPrmCtrl;
class ILibraryDocument;

class RACK_XDK21_CONSOLE_EXPORT CBulk : public QObject, public IPrmBulkEngine {
    Q_OBJECT

public:
    enum State {
        kSendingMulti = 0,
        kSending = 1,
        kUserBankRequest = 2,
        kMultiRequest = 3,
        kPresetRequest = 4,
        kCurrentVoiceRequest = 5,
        kIdle = 6,
    };
    enum Error {
        kChecksumError = 1,
        kByteCountError = 2,
        kNumberError = 3,
        // A send whose dumps could not be built; nothing was sent.
        kBuildError = 4,
    };
    // Receive progress is reported at most this often.
    static constexpr qint64 kProgressReportInterval = 500;
    // Data dumps between the multi's header and footer.
    static constexpr int kMultiDumpCount = 22;
    // Data bytes of one dump at most.
    static constexpr int kMaxDumpData = 127;
    // Milliseconds of a monotonic clock; the default is the process's steady clock.
    using Clock = std::function<qint64()>;

    explicit CBulk(QObject* parent = nullptr);
    ~CBulk() override;

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    const CBulkDefinitions& Definitions() const { return m_defs; }
    int GetState() const { return m_state; }

    // --- IPrmBulkEngine
    bool LoadBulkDefinitions(CPrmCtrl& map, const QString& path) override;
    QObject* Signals() override { return this; }
    CURRENT_VOICE CurrentVoice() const override { return m_current; }
    void SetCurrentVoice(int category, int voice) override;
    void OnSysExIn(const uint8_t* bytes, int length) override;
    int BulkRequestCount() const override { return int(m_defs.requests.size()); }
    int BulkOutCount() const override { return int(m_defs.outs.size()); }
    QString BulkOutName(int i) const override;
    int CurrentTemplate() const override { return m_currentTemplate; }
    bool RequestPreset(int i) override;
    bool RequestMulti() override;
    bool RequestCurrentVoice() override;
    bool RequestUserBank(int i) override;
    bool SendMulti() override;
    bool BuildUserBankDump(int bank) override;
    bool BuildCategoryDump(int index, int part, bool secondImage, int category) override;
    bool BuildBlockDump(int category, int part) override;
    bool BuildLibraryVoiceDump(ILibraryDocument* library, int category, int voice) override;
    bool SendMultipleHeader() override;
    bool SendMultipleFooter() override;
    bool SendNextMessage() override;
    void Stop() override;
    int GetSendProgress() const override { return m_progress; }

signals:
    void bulkRcvProgressChanged(int percent);
    void bulkSendProgressChanged(int percent, int block);
    void bulkRcvErrorOccurred(int code);
    void identityReplyRecieved();
    void bulkRecieved();

private:
    // What one tick has to report once the send lock is released.
    struct Report {
        bool due = false;
        int progress = 0;
        int block = 0;
        bool resendMuteSolo = false;
    };

    // --- sending
    // A new transfer: the queue and the framing counts emptied.
    void ClearQueue();
    void QueueMessage(const QByteArray& message);
    void QueueControlMessage(const BULK_ADRS& adrs);
    void QueueEditBufferSelect(int entry, int value);
    // Dumps of every address of `item` with data from stored voice (category, voice), or
    // from the edit blocks when the category is -1; false at the first address without data.
    bool QueueItemDumps(const BULK_ADRS& item, int category, int voice, bool secondImage);
    bool QueueDump(int type, const QByteArray& address, const uint8_t* data, int length);
    void QueueParamChanges(const BULK_ADRS& item);
    bool EditBlockData(int type, const QByteArray& address, bool secondImage, const uint8_t** data, int* length);
    void QueueVoiceOfBank(const BULKOUTITEM& item, int voice, const QByteArray* headerAddress);
    void StartSending();
    Report ProgressAfterSend();
    Report EndOfTransfer();
    void OutputToDevice(const QByteArray& message);
    int SelectEntry(int sendIndex, int category) const;

    // --- receiving
    void ResetReceive(int state);
    bool StartRequest(const BULKREQ& request, int state);
    void AdvanceRequest();
    bool SendNextRequest();
    void NextItem();
    void NextPosition(int length);
    void SendRequest(int type, const QByteArray& address);
    void FinishRequest();
    bool MatchHeader(const uint8_t* bytes, int length) const;
    void ReceiveMessage(const uint8_t* bytes, int length);
    bool CheckChecksum(const uint8_t* bytes, int length) const;
    bool CheckByteCount(const uint8_t* bytes, int length) const;
    // The address and data of a checked dump; false when they do not fit the message.
    bool DumpParts(const uint8_t* bytes, int length, QByteArray* address, const uint8_t** data, int* dataLength) const;
    bool MatchTable(const std::vector<HEADERCTR>& table, const QByteArray& address, int* category, int* voice) const;
    void ReceiveHeader(const QByteArray& address, int category, int voice);
    void ReceiveFooter(int category, int voice);
    void ReceiveData(const QByteArray& address, const uint8_t* data, int length);
    int ExpectedDumps(int category) const;
    void Latch(bool* flag);
    int DumpFormatIndex() const;

    CBulkDefinitions m_defs;
    CPrmCtrl* m_map = nullptr;
    Clock m_clock;
    // Shared by sending (timer thread) and receiving (MIDI thread).
    std::atomic<int> m_state{kIdle};
    CURRENT_VOICE m_current;
    int m_currentTemplate = -1;

    // Guards the queue, the sent count, the progress and the framing counts.
    QMutex m_sendLock;
    std::vector<QByteArray> m_queue;
    int m_sent = 0;
    int m_progress = 0;
    bool m_framed = false;
    std::vector<int> m_counts;

    // Receive state; the memory API's lock keeps requests and input apart.
    bool m_busy = false;
    bool m_errorLatched = false;
    int m_headerState = 0;
    bool m_repeat = false;
    bool m_checksumError = false;
    bool m_byteCountError = false;
    bool m_numberError = false;
    int m_category = -1;
    int m_voice = -1;
    int m_lastCategory = -1;
    int m_lastVoice = -1;
    std::vector<BULKREQITEM> m_items;
    int m_item = 0;
    int m_position = 0;
    int m_value = -1;
    int m_requestsSent = 0;
    int m_expected = 0;
    bool m_ready = false;
    int m_mode = 0;
    int m_lastType = 0;
    QByteArray m_lastAddress;
    int m_dataCount = 0;
    int m_currentType = -1;
    qint64 m_lastReport = 0;
    // Dumps of the voice being received (address, data), stored at its footer, so that a
    // voice that fails a check leaves the memory as it was.
    std::vector<std::pair<QByteArray, QByteArray>> m_staged;
};

// Plugs a bulk engine into a map; the device memory's map setup.
RACK_XDK21_CONSOLE_EXPORT void InstallBulkEngine(CPrmCtrl& map);
