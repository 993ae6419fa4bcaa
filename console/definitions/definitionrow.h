#pragma once
// Rows of definition lists cut into fields, and strict reads of the fields.
#include "console/definitions/definitionlist.h"

#include <QByteArray>

#include <vector>

// The fields of `row`, cut at TAB and ',' as the reader cuts them (empty fields give none),
// or at the given delimiters.
RACK_XDK21_CONSOLE_EXPORT std::vector<QByteArray> RowFields(CIniFileJob& job, const char* row,
                                                            const char* delimiters = kRowDelimiters);
// Row `i` of the selected section, cut into fields; false when the row is missing.
RACK_XDK21_CONSOLE_EXPORT bool ReadRowFields(CIniFileJob& job, int i, std::vector<QByteArray>* fields);
// Row `key` of the selected section, cut into fields; false when it is missing.
RACK_XDK21_CONSOLE_EXPORT bool ReadKeyFields(CIniFileJob& job, const char* key, std::vector<QByteArray>* fields);

// Exactly 2n hex digits.
RACK_XDK21_CONSOLE_EXPORT bool FieldHex(const QByteArray& field, int n, QByteArray* out);
// A decimal number, optionally signed.
RACK_XDK21_CONSOLE_EXPORT bool FieldInt(const QByteArray& field, int* out);
