#pragma once
// The five document commands of the "&File" menu: each asks for a file name where it needs
// one and hands the work to the memory API's companion through a signal connected to the
// companion's slot only for the moment of the emit. Runs once, then deletes itself.
#include "widgets/editorextensions.h"

#include <QObject>
#include <QString>

class DialogsAddOn;
class ITerlaVoiceData;
class QTimer;
class QWidget;

// The wait between a command's creation and its run, so that its file dialogs open after
// the shell's feature opening has returned.
constexpr int FileCommandDelayMs = 50;

class FileIEditorExtensions : public QObject, public IEditorExtensions {
    Q_OBJECT
public:
    enum Kind { Open = 0, Import = 1, Save = 2, SaveAs = 3, New = 4 };

    FileIEditorExtensions(Kind kind, DialogsAddOn* owner, QWidget* parent);

    HRESULT SavePrivateData(QVariant*) override { return 0; }
    HRESULT RestorePrivateData(const QVariant*) override { return 0; }
    HRESULT SetContext(IMemAPI* api) override;
    // Runs the command when a memory API is set, then deletes the object later; 0.
    HRESULT Execute() override;
    HRESULT GetAddOn(IGenericEditorPluginInterface** out) override;

    // Starts the single-shot timer, named "executeDelay", that runs the command after
    // FileCommandDelayMs.
    void scheduleExecute();
    Kind kind() const { return kind_; }

public slots:
    void EX_execute();

signals:
    void fileNew();
    void fileOpen(const QString& name, const bool import);
    void fileSave(const QString& name);
    // A Save or Save As that ended without saving (no name, declined overwrite).
    void fileSaveDeclined();

private:
    void run();
    void openFile(bool import);
    void saveFile();
    void saveFileAs();
    // The name to save under: null without the voice data or for a cancelled dialog; ".ld5"
    // appended to a name without any extension.
    QString askSaveFileName();
    // Saves under the name; with ask, an existing file is written only after a "&Yes".
    // Anything else tells the companion that no save comes.
    void emitFileSave(const QString& name, bool ask);
    void emitFileSaveDeclined();
    void emitFileNew();
    void emitFileOpen(const QString& name, bool import);
    ITerlaVoiceData* voiceData() const;
    QWidget* parentWidget() const;

    IMemAPI* memAPI_ = nullptr;
    DialogsAddOn* owner_;
    Kind kind_;
    QTimer* delay_;
};
