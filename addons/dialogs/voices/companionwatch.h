#pragma once
// Keeps a running dialog from a memory API that goes away (the editor shutting down): once
// the API's companion is destroyed, api() and voiceData() answer null and the dialog is
// closed with reject, without its own reject running, so nothing is written.
#include <QObject>
#include <QPointer>

class IMemAPI;
class ITerlaVoiceData;
class QDialog;

class CompanionWatch : public QObject {
    Q_OBJECT
public:
    explicit CompanionWatch(QDialog* dialog);

    // Follows the API's companion for the dialog's run; false without an API or companion.
    bool watch(IMemAPI* api);
    IMemAPI* api() const;
    // The companion's voice-data interface; null without one.
    ITerlaVoiceData* voiceData() const;

private:
    void companionGone();

    QDialog* dialog_;
    IMemAPI* api_ = nullptr;
    QPointer<QObject> companion_;
};
