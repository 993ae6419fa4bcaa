#pragma once
// The layout of a map's library file as its definition file gives it: the image size,
// the header texts, the directory of names and the voice records.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class CIniFileJob;

struct LIBRARY_DIRECTORY_ENTRY {
    int category = 0;
    int count = 0;
    int offset = 0;
};

struct LIBRARY_VOICE_ENTRY {
    int category = 0;
    int count = 0;
    int offset = 0;
    int voiceSize = 0;
    int blockList = 0;
};

// A text at a fixed place of the image.
struct LIBRARY_TEXT {
    int offset = 0;
    int size = 0;
    QByteArray text;
    std::vector<QByteArray> extra;  // further accepted texts
};

struct RACK_XDK21_CONSOLE_EXPORT LIBRARY_LAYOUT {
    // Images larger than this are refused when the layout loads.
    static constexpr int kMaxImageSize = 16 * 1024 * 1024;

    // The sections of `path`; false, with an empty layout, on a missing key or a region
    // that does not fit the image. A chunked format reads only its own name here.
    bool Load(const QString& path);
    bool IsEmpty() const { return imageSize <= 0; }
    bool IsChunked() const { return fileFormat == "QKVT"; }

    QString extension;
    QString filterWrite;
    QString filterRead;
    QStringList extraExtensions;
    QString fileFormat;
    int imageSize = 0;
    LIBRARY_TEXT header;
    LIBRARY_TEXT voiceHeader;
    int directoryOffset = 0;
    int directorySize = 0;
    int nameSize = 0;
    std::vector<LIBRARY_DIRECTORY_ENTRY> directory;
    int voiceDataOffset = 0;
    int voiceDataSize = 0;
    std::vector<LIBRARY_VOICE_ENTRY> voices;

private:
    bool LoadCommon(CIniFileJob& job);
    bool LoadText(CIniFileJob& job, const char* section, LIBRARY_TEXT* text);
    bool LoadDirectory(CIniFileJob& job);
    bool LoadVoiceData(CIniFileJob& job);
    bool Fits(int offset, int size, int within) const;
};

// A name entry of a library: up to its first zero byte, without trailing blanks.
RACK_XDK21_CONSOLE_EXPORT QString LibraryName(QByteArray entry);
