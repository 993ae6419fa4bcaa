#pragma once
// Definition files written by a test, with the CR LF line ends of shipped files.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline QString WriteDefinition(const QTemporaryDir& dir, const QString& name, QByteArray text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.replace("\n", "\r\n"));
    return path;
}

// One edit of a good definition, for tables of broken ones.
struct DefinitionEdit {
    const char* name;
    const char* from;
    const char* to;
};

inline void PrintTo(const DefinitionEdit& edit, std::ostream* os) { *os << edit.name; }

// `text` with the first `from` of the edit replaced by its `to`.
inline QByteArray Edited(const char* text, const DefinitionEdit& edit)
{
    QByteArray edited(text);
    const int at = int(edited.indexOf(edit.from));
    EXPECT_GE(at, 0) << edit.name << ": nothing to edit";
    if (at >= 0)
        edited.replace(at, int(qstrlen(edit.from)), edit.to);
    return edited;
}

// One message type with a three-byte address, for loaders that need address lengths;
// type 1 names a format without an address.
inline constexpr char kOneTypeFormats[] =
    "[midi_format]\n"
    "size=2\n"
    "0=0,0,0,0\n"
    "1=1,1,1,1\n"
    "[midi_format_list]\n"
    "size=2\n"
    "0=FmtParam\n"
    "1=FmtNoAddress\n"
    "[FmtParam]\n"
    "midi_type=0\nmidi_format=4,F07D105A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtNoAddress]\n"
    "midi_type=0\nmidi_format=4,F07D105A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=0\nmodify_flag=0\n";
