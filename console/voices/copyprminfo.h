#pragma once
// Parameter copy rules: selecting a part's voice fills the part's copies of the voice's
// parameters from the voice memory.
#include "console/map/prmaddress.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CMidiFormat;
class CIniFileJob;

struct BANK_INFO {
    uint8_t msb = 0;
    uint8_t lsb = 0;
    int category = 0;  // voice category of the voice memory
    QString name;      // names the copy section "Info" + name
};

struct COPY_PRM_DATA {
    QString name;
    QByteArray sourceStep;
    QByteArray destinationStep;
    // Row i of each belongs together.
    std::vector<PRM_ADDRESS> sources;
    std::vector<PRM_ADDRESS> destinations;
};

class RACK_XDK21_CONSOLE_EXPORT CCopyPrmInfo {
public:
    CCopyPrmInfo() = default;
    virtual ~CCopyPrmInfo();

    CCopyPrmInfo(const CCopyPrmInfo&) = delete;
    CCopyPrmInfo& operator=(const CCopyPrmInfo&) = delete;

    void SetFormats(const CMidiFormat* formats) { m_formats = formats; }

    // 0 only when the file is not open. Rules that are missing or broken, that would copy
    // too many items, or whose bank or destination parameter is itself a trigger leave the
    // map without rules and still answer 1.
    int LoadPrmCopyRules(const QString& path);

    bool HasRules() const { return !m_trigger.empty(); }
    int Type() const { return m_type; }
    int PartCount() const { return int(m_trigger.size()); }
    int AddressLength() const { return m_length; }

    // The part whose trigger is the first `length` bytes of `address`, else -1.
    int FindTrigger(int type, const uint8_t* address, int length) const;
    // Null when k is not a part.
    const uint8_t* BankMsbAddress(int k) const;
    const uint8_t* BankLsbAddress(int k) const;
    const uint8_t* TriggerAddress(int k) const;
    int FindBankCategory(int msb, int lsb) const;
    int FindCopyData(int msb, int lsb) const;
    // Appends each row's addresses stepped to part k, cut to `length` bytes (at most the
    // rules' address length). 0 for an index out of range or a length that does not fit.
    int BuildCopyList(int index, int k, int length, std::vector<PRM_ADDRESS>* sources,
                      std::vector<PRM_ADDRESS>* destinations) const;

    const std::vector<BANK_INFO>& Banks() const { return m_banks; }
    const std::vector<COPY_PRM_DATA>& CopyData() const { return m_copyData; }
    const QString& Path() const { return m_path; }

private:
    bool LoadRules(CIniFileJob& job);
    bool ReadPartAddresses(CIniFileJob& job, const char* key, const QByteArray& step,
                           std::vector<QByteArray>* out) const;
    bool ReadBanks(CIniFileJob& job);
    bool ReadCopyData(CIniFileJob& job, const QString& name, COPY_PRM_DATA* data) const;
    bool ReadCopyRow(CIniFileJob& job, const char* row, COPY_PRM_DATA* data) const;
    bool ReachesNoTrigger(const std::vector<QByteArray>& trigger, const std::vector<QByteArray>& msb,
                          const std::vector<QByteArray>& lsb) const;
    bool TypeFits(int type) const;
    void Clear();
    static const uint8_t* At(const std::vector<QByteArray>& list, int k);

    const CMidiFormat* m_formats = nullptr;
    QString m_path;
    int m_type = 0;
    int m_length = 0;
    std::vector<QByteArray> m_bankMsb;
    std::vector<QByteArray> m_bankLsb;
    std::vector<QByteArray> m_trigger;
    std::vector<BANK_INFO> m_banks;
    std::vector<COPY_PRM_DATA> m_copyData;
};
