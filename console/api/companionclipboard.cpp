// The voice data interface's voice clipboard: stored voices (or a library's) copied to
// the clipboard as voice clipboard bytes, and pasted back into a category of the same
// template. The bytes are checked by the memory facade before anything is written.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

namespace {

// Marks a voice argument that names no voice.
constexpr int kNoVoiceBit = 0x8000;

// The clipboard, where there is one and this is its thread.
QClipboard* VoiceClipboard()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() ? QGuiApplication::clipboard() : nullptr;
}

QByteArray ClipboardVoices(QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData();
    return data ? data->data(QString::fromLatin1(TerlaIMemAPIQObject::kVoiceMimeType)) : QByteArray();
}

}  // namespace

QMimeData* TerlaIMemAPIQObject::makeVoiceMimeData(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kVoiceMimeType), bytes);
    return data;
}

bool TerlaIMemAPIQObject::copyVoices(int category, int first, int last, ILibraryDocument* from)
{
    QClipboard* clipboard = VoiceClipboard();
    if (!clipboard || (first & kNoVoiceBit) || (last & kNoVoiceBit) || first < 0 || last < 0)
        return false;
    QByteArray bytes;
    bool copied = false;
    withFacade([&](CSynthMemory& facade) {
        if (!facade.VoiceMap())
            return;
        if (!from) {
            copied = facade.CopyVoices(category, first, last, &bytes);
            return;
        }
        // The stored voices are saved aside (which checks the range) before the library's
        // take their place, and written back whatever happens in between.
        QByteArray saved;
        if (!facade.CopyVoices(category, first, last, &saved))
            return;
        copied = true;
        for (int voice = first; copied && voice <= last; ++voice)
            copied = copyLibraryVoice(from, category, voice, category, voice, false);
        copied = copied && facade.CopyVoices(category, first, last, &bytes);
        copied = facade.PasteVoices(category, first, saved) && copied;
    });
    if (!copied)
        return false;
    clipboard->setMimeData(makeVoiceMimeData(bytes));
    return true;
}

bool TerlaIMemAPIQObject::pasteVoices(int category, int voice)
{
    QClipboard* clipboard = VoiceClipboard();
    if (!clipboard || !isCategoryEditable(category))
        return false;
    QByteArray bytes = ClipboardVoices(*clipboard);
    return !bytes.isEmpty() && pasteVoicesFromBuffer(category, voice, &bytes) == 1;
}

bool TerlaIMemAPIQObject::canPasteVoices(int category)
{
    QClipboard* clipboard = VoiceClipboard();
    if (!clipboard || !isCategoryEditable(category))
        return false;
    const QByteArray bytes = ClipboardVoices(*clipboard);
    return bytes.size() > 1 && categoryTemplate(uint8_t(bytes.at(1))) == categoryTemplate(category);
}
