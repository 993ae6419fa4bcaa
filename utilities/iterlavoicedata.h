#pragma once
// The voice and document side of the memory API's companion, as the dialogs, the toolbar
// and the views reach it: they cast MAPI_qself() to this interface. It holds the document
// state and the bulk stop so far; the voice, bank and library operations join it with
// the voice-data work.
#include "rack_xdk21_utilities_export.h"

#include <QString>

// Exported so that its type information is one across the libraries that cast it.
class RACK_XDK21_UTILITIES_EXPORT ITerlaVoiceData {
public:
    // The multi document must be saved to its file.
    virtual bool documentDirty() = 0;
    virtual void setDocumentDirty(bool dirty) = 0;
    virtual bool isModified() = 0;
    virtual void setModified(bool modified) = 0;
    // Stores the document's file name (an imported voice library does not rename it) and
    // announces it.
    virtual void setCurrentFileName(const QString& name) = 0;
    virtual const QString& currentFileName() = 0;
    // Stops every bulk transfer in progress.
    virtual void stopBulk() = 0;

protected:
    // The companion lives as long as its memory API and is never deleted through this
    // interface. Defined in the library so that the type information lives there.
    virtual ~ITerlaVoiceData();
};
