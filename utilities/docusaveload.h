#pragma once
// The user dialogue of saving and loading a document: the dirty and saved flags, the
// question whether to save changes, the file dialogs with their filters, the overwrite
// question, the extension bookkeeping and the error boxes. A derived class supplies the
// stream writer and reader, the captions and a few hooks; it is meant as a second base
// beside a QObject or QWidget. GUI thread only: every operation may ask the user.
//
// Results: S_OK, E_ABORT for the user's cancel, E_FAIL for a failure the user was told of,
// or the writer's or reader's own nonzero result.
#include "rack_xdk21_utilities_export.h"

#include "platform/hresult.h"

#include <QString>
#include <QStringList>

class QDataStream;
class QFile;
class QVariant;
class QWidget;

namespace NS_Utilities {

class RACK_XDK21_UTILITIES_EXPORT TDocuSaveLoad {
public:
    TDocuSaveLoad();
    TDocuSaveLoad(const TDocuSaveLoad& other);
    TDocuSaveLoad& operator=(const TDocuSaveLoad& other);
    virtual ~TDocuSaveLoad();

    // Fallback caption of the error boxes.
    virtual QString DSL_applicationCaption() = 0;
    virtual int DSL_closeDocument() = 0;
    // The widget is the parent of the dialogs; null means this object when it is a widget.
    // The integer is the caller's, handed on to the overridable operations.
    virtual HRESULT DSL_save(QWidget* widget, int n);
    // Opens the file for reading, with an error box when it cannot.
    virtual HRESULT DSL_okToLoad(QWidget* widget, int n, QFile& file);
    virtual HRESULT DSL_load(QWidget* widget, int n);
    virtual HRESULT DSL_saveAs(QWidget* widget, int n);
    virtual bool DSL_documentDirty() const;

protected:
    virtual bool DSL_documentSaved() const;
    // The extension index says which registered format is meant; 0 is the document's own.
    virtual HRESULT DSL_write(QDataStream& stream, int extension) = 0;
    virtual HRESULT DSL_read(QDataStream& stream, int extension) = 0;
    // Nonzero refuses the file before anything is read.
    virtual HRESULT DSL_loadTest(QDataStream& stream, int extension);
    virtual void DSL_aboutToLoad(int extension) = 0;
    // After a successful save or load in the document's own format; the derived class
    // takes the name and marks the document saved and clean here.
    virtual void DSL_documentFileChanged(const QString& fileName) = 0;
    virtual const char* DSL_applicationName() = 0;
    // Shown in the dialog captions; null by default.
    virtual QString DSL_documentKind() const;

public:
    void DSL_setDocumentDirty(bool dirty);
    // True for a descriptor "a;b;c;kind..." whose fourth field is the kind; empty fields
    // do not count.
    static bool DSL_checkFileFormat(const QString& kind, const QVariant& descriptor);
    // True when the descriptor's second field has the version's integer part and the
    // version is not below it: 1.5 accepts 1.0 up to, not including, 2.0.
    static bool DSL_checkFileFormat(const float& version, const QVariant& descriptor);

protected:
    void DSL_setDocumentSaved(bool saved);
    // Asks whether to save a dirty document before it is replaced.
    HRESULT DSL_discardCurrentDocument(QWidget* widget, int n);
    void DSL_registerExtension(const QString& extension, const QString& filterText);
    // An index outside the list changes nothing.
    void DSL_replaceExtension(int index, const QString& extension);
    // The name, "Untitled N" for a document without one.
    QString DSL_documentName();
    // The derived class names the document, normally in DSL_documentFileChanged.
    void DSL_setDocumentName(const QString& name);

private:
    QString DSL_prompt() const;
    int DSL_appendExt(QString& fileName, const QString& selectedFilter) const;
    QString DSL_defaultExt() const;
    QString DSL_dialogCaption(const QString& kind, QWidget* widget, const QString& fallback) const;
    bool DSL_confirmOverwrite(const QString& kind, const QString& fileName, QWidget* widget) const;

    QWidget* dialogParent(QWidget* widget);
    QString errorCaption(QWidget* parent);
    HRESULT writeFile(QWidget* parent, const QString& fileName, int extension);

    bool m_dirty = false;
    bool m_saved = false;
    QString m_name;
    QStringList m_extensions;
    QStringList m_filterTexts;
    int m_untitledCounter = 1;
};

} // namespace NS_Utilities
