#pragma once
// The voice and document side of the memory API's companion, as the dialogs, the toolbar
// and the views reach it: they cast MAPI_qself() to this interface. Names of categories,
// banks and voices, loading and storing voices, compare mode, the voice clipboard, voice
// libraries, single-voice sends, the edit voice's name, the current file name and the
// plug-in board slots. Operations are in slot order. Every operation answers a null text,
// false or -1 without the device model.
#include "rack_xdk21_utilities_export.h"
#include "utilities/iboardslotowner.h"

#include <QByteArray>
#include <QString>

class QObject;

// Exported so that its type information is one across the libraries that cast it.
class RACK_XDK21_UTILITIES_EXPORT ITerlaVoiceData {
public:
    // --- library files (0-2)

    // Null, or -1, for a category that cannot be edited.
    virtual QString editableCategoryName(int category) = 0;
    virtual int editableCategoryTemplate(int category) = 0;

    // --- library voice names (5)

    virtual QString categoryName(int category) = 0;
    // -1 for a category with bit 0x8000 set.
    virtual int categoryTemplate(int category) = 0;
    virtual QString bankName(int msb, int lsb) = 0;
    virtual bool isCategoryEditable(int category) = 0;
    // A row of the voice bank list; a row of one category is named by that category.
    virtual QString bankAt(short row, short* category, short* msb, short* lsb) = 0;
    virtual QString voiceHeaderText(short category, short voice) = 0;
    // The first header item, and the second through `second`; both null on failure.
    virtual QString voiceHeaderItems(short category, short voice, QString* second) = 0;

    // --- voice editing (13-20)

    // --- copying and pasting voices (21-22)

    // --- moving and sending voices (23-26)

    // The voice map's current voice: false when none is recorded; `found` tells whether
    // the voice itself is known, not only its category.
    virtual bool currentVoice(short* category, short* voice, bool* found) = 0;

    // --- drum key note (28-29)

    // The multi document must be saved to its file.
    virtual bool documentDirty() = 0;
    virtual void setDocumentDirty(bool dirty) = 0;

    // --- voice-stored flag (32-33)

    virtual bool isModified() = 0;
    virtual void setModified(bool modified) = 0;

    // --- clipboard paste check (36)

    // --- edit voice name and its notifiers (37-40)

    // The name in the edit buffer of the current voice's type; null before
    // createVoiceNameNotifiers.
    virtual QString editVoiceName() = 0;
    // Writes the name (cut to ten characters, zeros after it) into the edit buffer of type 0
    // (normal), 1 (drum) or 2 (plug-in); nothing before the notifiers exist or while compare
    // mode swaps the edit buffer.
    virtual void setEditVoiceName(const QString& name, int type) = 0;
    // The current voice's type from its category's name: 0 "Normal", 1 "Drum", 2 "Plugin".
    virtual void editVoiceType(int* type, QString* typeName) = 0;
    // Follows the ten name characters of each voice type; once.
    virtual void createVoiceNameNotifiers() = 0;

    // Stores the document's file name (an imported voice library does not rename it) and
    // announces it.
    virtual void setCurrentFileName(const QString& name) = 0;
    virtual const QString& currentFileName() = 0;
    // Stored voices first..last of a category as voice clipboard bytes ("u", category,
    // first, last, the images); false when a voice is outside the category.
    virtual bool copyVoicesToBuffer(int category, int first, int last, QByteArray* bytes) = 0;
    // Such bytes written from voice on, as far as the category reaches; 1 when the bytes fit
    // the category and every write succeeded, else 0.
    virtual int pasteVoicesFromBuffer(int category, int voice, QByteArray* bytes) = 0;

    // --- boards (45-51)

    // Selects the voice map's plug-in board; the board current afterwards, or -1.
    virtual int setCurrentBoard(int board, bool value) = 0;
    // Every board block back to its initial image, no board current.
    virtual void resetBoards() = 0;
    virtual void setBoardImageDirection(bool direction) = 0;
    // The slots of board editors' objects, one per board model name.
    virtual void clearBoardSlot(const QString& model) = 0;
    virtual void setBoardSlot(const QString& model, QObject* object) = 0;
    virtual bool hasBoardSlots() = 0;
    // The model's own object, kept; the first object of another model (of any model with
    // releaseAll) goes to the owner's release and is cleared.
    virtual QObject* takeBoardSlot(const QString& model, int releaseAll, IBoardSlotOwner* owner) = 0;

    // --- pending selection and the edit buffer (52-55)

    // Stops every bulk transfer in progress.
    virtual void stopBulk() = 0;

    // --- voice list text (57)

    // The line voice lists show for a voice of the first bank with that MSB and LSB, and its
    // second item through `second`; null without such a bank.
    virtual QString voiceListText(short msb, short lsb, short voice, QString* second) = 0;

protected:
    // The companion lives as long as its memory API and is never deleted through this
    // interface. Defined in the library so that the type information lives there.
    virtual ~ITerlaVoiceData();
};
