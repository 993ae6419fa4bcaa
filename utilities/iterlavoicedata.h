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

// An open voice library; the console library defines it.
class ILibraryDocument;
class QObject;

// Exported so that its type information is one across the libraries that cast it.
class RACK_XDK21_UTILITIES_EXPORT ITerlaVoiceData {
public:
    // --- library files (0-2)

    // A voice library opened for browsing (its voices are not taken into the memory); null,
    // after telling the user, when it cannot be opened. Closed with closeLibraryFile.
    virtual ILibraryDocument* openLibraryFile(const QString& path) = 0;
    virtual void closeLibraryFile(ILibraryDocument* library) = 0;
    // One library voice into a stored voice (its name is not refreshed); false when the
    // library has no such voice.
    virtual bool copyLibraryVoice(ILibraryDocument* library, int category, int voice, int toCategory, int toVoice,
                                  bool notify) = 0;

    // Null, or -1, for a category that cannot be edited.
    virtual QString editableCategoryName(int category) = 0;
    virtual int editableCategoryTemplate(int category) = 0;

    // --- library voice names (5)

    // Null when the library has no such voice.
    virtual QString libraryVoiceName(ILibraryDocument* library, int category, int voice) = 0;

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

    virtual void setVoiceName(short category, short voice, const QString& name) = 0;
    virtual bool initVoice(int category, int voice) = 0;
    // The stored voice into the edit buffer, which it then is the current voice of; with
    // askDevice the tone desk is opened to ask the device for it. Needs the shell's services.
    virtual bool loadVoice(int category, int voice, bool askDevice) = 0;
    // The edit buffer into the stored voice; announced by the voiceStored signal.
    virtual bool storeVoice(int category, int voice) = 0;
    // On: the edit buffer is put aside and shows the current voice as stored; off brings
    // the edits back. Needs the shell's services.
    virtual void setCompareMode(bool on) = 0;
    virtual bool compareMode() = 0;
    virtual void setMonitor(bool on) = 0;
    virtual bool monitor() = 0;

    // --- copying and pasting voices (21-22)

    // Stored voices first..last of the category to the clipboard; with a library, that
    // library's voices of the same numbers, the stored voices left as they were.
    virtual bool copyVoices(int category, int first, int last, ILibraryDocument* from) = 0;
    // The clipboard's voices into the category from voice on, as far as the category reaches.
    virtual bool pasteVoices(int category, int voice) = 0;

    // --- moving and sending voices (23-26)

    // Stored voices first..last of a category, moved to stand before the voice at `to`.
    virtual bool moveVoices(int category, int first, int last, int to) = 0;
    // Sends, paced by the dump interval: a voice of an open library, a stored voice (`part`
    // is its number) and the edit buffer of a category (only while no current voice is
    // recorded).
    virtual void sendLibraryVoice(ILibraryDocument* library, int category, int voice) = 0;
    virtual void sendBlockBulk(int category, int part) = 0;
    virtual void sendCategoryBulk(int category) = 0;

    // The voice map's current voice: false when none is recorded; `found` tells whether
    // the voice itself is known, not only its category.
    virtual bool currentVoice(short* category, short* voice, bool* found) = 0;

    // --- drum key note (28-29)

    // The key of the drum voice being edited; announced by signalDrumKeyNoteChange.
    virtual void setDrumKeyNote(int note) = 0;
    virtual int drumKeyNote() = 0;

    // The multi document must be saved to its file.
    virtual bool documentDirty() = 0;
    virtual void setDocumentDirty(bool dirty) = 0;

    // --- voice-stored flag (32-33)

    // Set when a voice was stored.
    virtual bool voiceStored() = 0;
    virtual void setVoiceStored(bool stored) = 0;

    virtual bool isModified() = 0;
    virtual void setModified(bool modified) = 0;

    // --- clipboard paste check (36)

    // The category is editable and the clipboard holds voices of a category of its template.
    virtual bool canPasteVoices(int category) = 0;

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

    // A voice selection waiting for the device; false when the triple is unchanged (unless
    // forced) or its first is -2 (none).
    virtual bool setPendingSelection(int first, int second, int third, bool force) = 0;
    virtual void pendingSelection(int* first, int* second, int* third) = 0;
    // The edit buffer's element and drum-key ranges follow their wave banks again; then
    // editBufferLoaded (-2, -2 when asked, else -1, -1).
    virtual void transmitEditBuffer(bool requested) = 0;
    // Nests: the edit buffer is held while more holds than releases came.
    virtual void holdEditBuffer(bool hold) = 0;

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
