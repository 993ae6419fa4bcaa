#pragma once
// Stores the voice being edited into a user memory location: the user names it (ASCII
// only, at most 10 characters), chooses a user bank of the current voice's kind and a
// position in it, and presses Store.
#include <QDialog>
#include <QString>

#include <vector>

class CompanionWatch;
class IMemAPI;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class StoreDialog : public QDialog {
    Q_OBJECT
public:
    StoreDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    virtual IMemAPI* memAPI() { return nullptr; }

    // The category behind each entry of "MemBankComboBox".
    const std::vector<int>& memBanks() const { return memBanks_; }

    QGroupBox* groupBox1;
    QLabel* VoiceNameLabel;
    QLineEdit* cVoiceNameEdit;
    QLabel* MemoryBankLabel;
    QComboBox* MemBankComboBox;
    QTreeWidget* cVoiceList;
    QPushButton* StoreButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    void CancelButton_clicked();
    void StoreButton_clicked();
    void MemBankComboBox_activated(int);
    void OnEditVoiceNameChanged(const QString& name, int type);
    void checkInputVoiceName(const QString& text);
    void languageChange();

private:
    void init();
    void fillBanks();

    CompanionWatch* watch_;
    QString acceptedName_;
    std::vector<int> memBanks_;
};
