#pragma once
// The voice list window of fixed content (banks, sub banks and a few programs as a user
// would see them); it reads and writes nothing of the device.
#include <QDialog>

class IMemAPI;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ZListBox;

class VoiceListCategory : public QDialog {
    Q_OBJECT
public:
    VoiceListCategory(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    virtual IMemAPI* memAPI() { return nullptr; }

    QComboBox* CategoryComboBox;
    QLabel* textLabel1;
    QLabel* textLabel2;
    QLabel* textLabel3;
    ZListBox* listBox2;
    ZListBox* listBox3;
    ZListBox* listBox4;
    QCheckBox* MonitorCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    void languageChange();
};
