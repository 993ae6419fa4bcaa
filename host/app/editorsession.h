#pragma once
// The host's side of one editor: registering it, creating and initialising it, loading its
// state, showing its property page, saving and shutting it down. Host thread only.
#include "platform/propertypage.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class HostObject;
class IHXEventFilter;
class IHXRecallProgress;
class IHXInitialise;

class EditorSession {
public:
    explicit EditorSession(HostObject* host);
    ~EditorSession();

    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Registers the editor library and creates the editor with the host's services. False
    // with the reason when the editor cannot be had.
    bool create(const QString& editorLibrary, QString* error);
    // Hands the editor its saved state; the editor's answer.
    HRESULT load(const QByteArray& state);
    // Creates the editor's page, places it in the window and shows it.
    bool showPage(HWND window, QString* error);
    HRESULT move(const RECT& area);
    // Moves the editor's state to the device (upload) or from it, through the editor's
    // services; returns when the recall has ended. The sink follows it.
    HRESULT recall(bool upload, int features, IHXRecallProgress* progress);
    // Takes the page down and lets the editor go.
    HRESULT close();

    QString pageTitle() const { return m_title; }
    QSize pageSize() const { return m_size; }
    IUnknown* editor() const { return m_editor; }

private:
    HostObject* m_host;
    IUnknown* m_editor = nullptr;
    IHXInitialise* m_initialise = nullptr;
    IHXEventFilter* m_filter = nullptr;
    IPropertyPage* m_page = nullptr;
    QString m_title;
    QSize m_size;
};
