#pragma once
// The banks a part can select by bank select MSB and LSB, from "parts.ini".
#include "console/voices/voicebankmap.h"
#include "rack_xdk21_console_export.h"

#include <QString>

#include <vector>

// Bank type whose voices are a voice category; any other type takes its voice texts from
// a display-style list.
inline constexpr int kCategoryBank = 1;

class RACK_XDK21_CONSOLE_EXPORT CVoiceBanks {
public:
    struct BankInfo {
        QString name;
        QString name2;
        int type = 0;
        int msb = 0;
        int lsb = 0;
        int category = 0;  // type 1: voice category, otherwise display-style list entry
    };

    CVoiceBanks() = default;
    virtual ~CVoiceBanks();

    CVoiceBanks(const CVoiceBanks&) = delete;
    CVoiceBanks& operator=(const CVoiceBanks&) = delete;

    // "TERLA-RACK/parts.ini" of the data folder; false (and no banks) when the file, its
    // section or its count is missing.
    bool LoadBankList(const IVoiceBankMap* map);

    int Count() const { return int(m_banks.size()); }
    bool GetBankAt(int i, int* type, int* msb, int* lsb, QString* name, QString* name2, int* category) const;
    // Without such a bank: false, an empty name and `row` the number of rows.
    bool GetBankName(int msb, int lsb, QString* name, int* row) const;
    bool GetBankCategory(int msb, int lsb, int* category) const;
    int GetVoiceCount(int msb, int lsb) const;
    bool GetVoiceName(int msb, int lsb, int n, QString* text) const;
    // The line voice lists show for voice n (0-based).
    bool VoiceListText(int msb, int lsb, int n, QString* text) const;

private:
    const BankInfo* Find(int msb, int lsb, int* row = nullptr) const;
    bool CategoryInfo(const BankInfo& bank, VCEMEM_CATEGORY* info) const;

    std::vector<BankInfo> m_banks;
    const IVoiceBankMap* m_map = nullptr;
};
