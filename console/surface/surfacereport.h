#pragma once
// The messages of the surface definition readers, each shown once per reading.
#include "rack_xdk21_console_export.h"

#include <QSet>
#include <QString>

class RACK_XDK21_CONSOLE_EXPORT CSurfaceReport {
public:
    // A reader's error: a warning box with the message as caption and "ERROR" as text.
    void Error(const QString& message);
    // A warning box with its own caption and text.
    void Warning(const QString& caption, const QString& text);

    // The reader messages with their arguments.
    void SectionMissing(const char* section);
    void KeyMissing(const char* key, const char* section);
    void ItemMissing(const char* section, const char* item, int number);
    void CountWrong(const char* key, int value, const char* section);
    void SizeNotOne(int value, const char* section);

private:
    QSet<QString> m_shown;
};
