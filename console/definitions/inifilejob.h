#pragma once
// The one reader of definition files: select a section, read keys, cut rows into tokens.
#include "console/definitions/inifiledata.h"

#include <QByteArray>
#include <QByteArrayView>

#include <bitset>
#include <cstddef>
#include <memory>

// Made on the stack by a loader for one file. Every read answers 0 on a job whose
// file could not be opened, and on a key that is not found; outputs stay untouched then.
class RACK_XDK21_CONSOLE_EXPORT CIniFileJob {
public:
    explicit CIniFileJob(const QString& path);
    virtual ~CIniFileJob();

    CIniFileJob(const CIniFileJob&) = delete;
    CIniFileJob& operator=(const CIniFileJob&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    static int Fail() { return 0; }

    // `parent` null or empty: the first section of that name; otherwise the first
    // copy that comes after the parent's first copy in the file.
    int SelectSection(const char* name, const char* parent = nullptr);

    // Index -1 or 0 reads the first occurrence of the key, n the (n+1)-th.
    // A value that does not fit into `dstSize` bytes (with its NUL) is refused.
    int GetString(const char* key, char* dst, int dstSize, int index) const;
    template <std::size_t N>
    int GetString(const char* key, char (&dst)[N], int index = -1) const
    {
        return GetString(key, dst, int(N), index);
    }
    int GetInt(const char* key, int* out, int index = -1) const;

    // Tokens are maximal runs of non-delimiters; empty fields give no token.
    // A token that does not fit into `dstSize` bytes counts as no token.
    // The char* forms answer 1 with a token, else 0 and an empty `dst`.
    int FirstToken(const char* text, const char* delimiters, char* dst, int dstSize);
    template <std::size_t N>
    int FirstToken(const char* text, const char* delimiters, char (&dst)[N])
    {
        return FirstToken(text, delimiters, dst, int(N));
    }
    // A null text when there is no token.
    void FirstTokenString(const char* text, const char* delimiters, QString& out);
    int FirstTokenInt(const char* text, const char* delimiters);
    int FirstTokenHex(const char* text, const char* delimiters);

    int NextToken(char* dst, int dstSize);
    template <std::size_t N>
    int NextToken(char (&dst)[N])
    {
        return NextToken(dst, int(N));
    }
    int NextTokenInt();
    int NextTokenHex();

    const QString& Path() const { return m_path; }

private:
    void StartTokens(const char* text, const char* delimiters);
    // False when no token is left.
    bool TakeToken(QByteArrayView* token);
    int CopyToken(QByteArrayView token, bool found, char* dst, int dstSize) const;
    const IniEntry* Lookup(const char* key, int index) const;

    std::bitset<256> m_delimiters;
    QByteArray m_work;
    int m_cursor = 0;
    QByteArray m_section;
    QString m_path;
    std::shared_ptr<const CIniFileData> m_file;
};

// Delimiters of every definition row.
inline constexpr const char kRowDelimiters[] = "\t,";
