#pragma once
// Definition files written by a test into its own temporary folder.
#include "console/tests/definitionfile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// Message types of the device: type 0 with three address bytes.
inline constexpr char kDeviceFormats[] =
    "[midi_format]\n"
    "size=2\n"
    "0=0,0,1,2\n"
    "1=3,3,3,3\n"
    "[midi_format_list]\n"
    "size=4\n"
    "0=FmtParam\n1=FmtRequest\n2=FmtDump\n3=FmtShort\n"
    "[FmtParam]\n"
    "midi_type=0\nmidi_format=4,F07D105A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtRequest]\n"
    "midi_type=0\nmidi_format=4,F07D205A\ndevice_num_pos=2\nbyte_count_pos=-1\nadrs_pos=4\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtDump]\n"
    "midi_type=0\nmidi_format=4,F07D005A\ndevice_num_pos=2\nbyte_count_pos=4\nadrs_pos=6\n"
    "checksum=4,1\nheader=0\nadrsLen=3\nmodify_flag=0\n"
    "[FmtShort]\n"
    "midi_type=3\nmidi_format=1,C0\ndevice_num_pos=0\nbyte_count_pos=-1\nadrs_pos=0\n"
    "checksum=-1,0\nheader=0\nadrsLen=1\nmodify_flag=0\n";

// Message type 1 of kDeviceFormats has a one-byte address.
inline constexpr int kShortAddressType = 1;

class DefinitionFolder {
public:
    // `text` with LF line ends, written with CRLF as the shipped files are; folders are made.
    QString Write(const QString& name, const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(m_dir.filePath(name)).absolutePath());
        return WriteDefinition(m_dir, name, text);
    }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline const uint8_t* Raw(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}
