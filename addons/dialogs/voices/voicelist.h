#pragma once
// The voice selector of one part: the device's voices bank by bank or by voice category.
// Every voice the user highlights is written to the part at once (bank select only when
// the bank changes), so the part plays it while the user browses; OK keeps it, Cancel
// writes back the voice the part had when the list opened.
#include "addons/dialogs/voices/parameteraddress.h"

#include <QDialog>
#include <QString>

#include <vector>

class CompanionWatch;
class IMemAPI;
class ITerlaVoiceData;
class QCheckBox;
class QComboBox;
class QPushButton;
class ZListBox;

class VoiceList : public QDialog {
    Q_OBJECT
public:
    enum SearchMode { BankMode = 0, CategoryMode = 1 };

    // One bank of the voice-data interface's bank list.
    struct Bank {
        int lsb = 0;
        int msb = 0;
        int category = 0;
        QString name;
    };
    // One voice of any bank.
    struct Entry {
        int voice = 0;
        int row = 0;
        QString code;
        QString text;
    };

    VoiceList(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    // The memory API, which the bare form does not have.
    virtual IMemAPI* memAPI() { return nullptr; }

    int channel() const { return channel_; }
    virtual int searchMode() const { return searchMode_; }
    const std::vector<Bank>& banks() const { return banks_; }
    const std::vector<Entry>& entries() const { return entries_; }

    QComboBox* SearchModeComboBox;
    QComboBox* BankComboBox;
    ZListBox* VoiceListBox;
    QCheckBox* AuditionCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    void setChannel(int channel);
    void selectBank(int bankNo);
    void selectVoice(int voiceNo);
    void setupAudition();
    void setMemAPI(int voice, int lsb, int msb, bool bForceUpdate);
    void setMemAPI(int voice, int lsb, int msb) { setMemAPI(voice, lsb, msb, false); }
    void getMemAPI(int& voice, int& lsb, int& msb);
    void accept() override;
    void reject() override;
    void selectSearchMode(int mode);
    void languageChange();

signals:
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();

protected:
    virtual void buildTables();
    virtual int findEntry(int voice, int lsb, int msb) const;
    virtual void fillBanks();
    virtual void selectByBank(int voice, int lsb, int msb);
    virtual void fillCategories();
    virtual void showCategory(int entry, int category);
    virtual void selectByCategory(int voice, int lsb, int msb);
    virtual bool currentEntry(int* voice, int* row) const;

private:
    ParameterAddress partAddress(const char* name) const;
    // Whether the voice-table entry is that voice of the bank with that LSB and MSB.
    bool entryIs(int entry, int voice, int lsb, int msb) const;
    // The voice and bank row the list shows as current; false when there is none.
    bool currentSelection(int* voice, int* row) const;
    // The kind-7 texts of a bank's voices, up to the first empty one.
    QStringList bankVoiceTexts(int row) const;
    bool showBank(int voice, int lsb, int msb);
    void connectCompanion(bool connect);

    CompanionWatch* watch_;
    int channel_ = 0;
    int startVoice_ = -1;
    int startLsb_ = -1;
    int startMsb_ = -1;
    int searchMode_ = CategoryMode;
    std::vector<Bank> banks_;
    std::vector<Entry> entries_;
    std::vector<int> shown_;
};
