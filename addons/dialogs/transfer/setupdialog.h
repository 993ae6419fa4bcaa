#pragma once
// "Set&up...": the four MIDI ports (device and control surface, in and out), the device
// number, the pause between bulk messages and how knobs follow the mouse. OK stores every
// choice in the preference store and in the settings and re-binds both port objects, which
// opens the ports; Cancel writes nothing.
#include <QDialog>
#include <QUuid>

#include <array>

class IMemAPI;
class IPrefsQuery;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSettings;
class QVBoxLayout;
class TMIDIProxyInOut;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // The bulk intervals offered, in milliseconds; the combo's index is the table's.
    static constexpr std::array<int, 5> Intervals = {15, 20, 30, 50, 100};
    // The pause the bulk engine takes while no interval was ever stored.
    static constexpr int DefaultIntervalMs = 30;
    // A port combo item's data: the port's identity and its full name as listed.
    static constexpr int PortGuidRole = Qt::UserRole;
    static constexpr int PortNameRole = Qt::UserRole + 1;

    SetupDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    virtual IMemAPI* memAPI() { return nullptr; }

    QVBoxLayout* SetupDialogLayout;
    QGroupBox* GroupBox;
    QGridLayout* layout9;
    QLabel* MIDIInRemotePortLabel;
    QLabel* MIDIOutRemoteLabel;
    QLabel* MIDIInLabel;
    QLabel* MIDIOutLabel;
    QLabel* DeviceNoLabel;
    QLabel* DumpIntervalLabel;
    QLabel* DialMovementLabel;
    QComboBox* MIDIInRemoteComboBox;
    QComboBox* MIDIOutRemoteComboBox;
    QComboBox* MIDIInComboBox;
    QComboBox* MIDIOutComboBox;
    QComboBox* DeviceNoComboBox;
    QComboBox* DumpIntervalComboBox;
    QComboBox* DialMovementComboBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    virtual void execute();
    virtual void SetupMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                   int namePrefId, int guidPrefId, const QString& nameKey, const QString& guidKey,
                                   QComboBox* combo);
    virtual void languageChange();

protected:
    virtual void init();
    // The identity of the port chosen in the combo, stored in both places; null un-assigns.
    virtual QUuid saveMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                   int namePrefId, int guidPrefId, const QString& nameKey, const QString& guidKey,
                                   QComboBox* combo);

private:
    struct PortLine;
    static const std::array<PortLine, 4> PortLines;

    void showCurrentValues(IPrefsQuery* prefs, QSettings& settings);
    void store(IMemAPI* api, IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* device,
               TMIDIProxyInOut* surface);
    QUuid savePortLine(const PortLine& line, IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port);

    // The interval entry shown when the dialog opened: OK stores an interval only when the
    // user picked another.
    int shownInterval_ = 0;
};
