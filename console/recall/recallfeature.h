#pragma once
// The items of a recall: the multi, the current voice, one per user bank, and the bank
// group that sends its banks inside one header and footer.
#include "rack_xdk21_console_export.h"

#include <QString>
#include <QStringList>

#include <deque>

class CSynthMemory;
class QObject;

class RACK_XDK21_CONSOLE_EXPORT recall_feature {
public:
    explicit recall_feature(QString name) : m_name(std::move(name)) {}
    virtual ~recall_feature() = default;
    recall_feature(const recall_feature&) = delete;
    recall_feature& operator=(const recall_feature&) = delete;

    // Starts the item's transfer; nothing without a facade.
    virtual bool execute(CSynthMemory* memory, bool upload, QObject* receiver) = 0;
    virtual QString name() const { return m_name; }
    // Whether an upload sends the item inside the bank frame.
    virtual bool isFramed() const { return false; }
    // Whether the block number moves the item on.
    virtual bool setBlock(int) { return false; }
    virtual bool hasMoreBlocks() const { return false; }
    virtual bool isGroup() const { return false; }

private:
    QString m_name;
};

class RACK_XDK21_CONSOLE_EXPORT recall_multi final : public recall_feature {
public:
    recall_multi() : recall_feature(QStringLiteral("Multi")) {}
    bool execute(CSynthMemory* memory, bool upload, QObject* receiver) override;
};

class RACK_XDK21_CONSOLE_EXPORT recall_current_voice final : public recall_feature {
public:
    recall_current_voice() : recall_feature(QStringLiteral("Current")) {}
    bool execute(CSynthMemory* memory, bool upload, QObject* receiver) override;
};

class RACK_XDK21_CONSOLE_EXPORT recall_voice_bank final : public recall_feature {
public:
    recall_voice_bank(int index, QString name) : recall_feature(std::move(name)), m_index(index) {}
    bool execute(CSynthMemory* memory, bool upload, QObject* receiver) override;
    bool isFramed() const override { return true; }

private:
    int m_index;
};

class RACK_XDK21_CONSOLE_EXPORT recall_header final : public recall_feature {
public:
    recall_header() : recall_feature(QStringLiteral("multiple_header")) {}
    bool execute(CSynthMemory* memory, bool upload, QObject* receiver) override;
    bool isFramed() const override { return true; }
};

class RACK_XDK21_CONSOLE_EXPORT recall_footer final : public recall_feature {
public:
    recall_footer() : recall_feature(QStringLiteral("multiple_footer")) {}
    bool execute(CSynthMemory* memory, bool upload, QObject* receiver) override;
    bool isFramed() const override { return true; }
};

// The bank group: header, the framed items in order, footer; not owning any of them.
class RACK_XDK21_CONSOLE_EXPORT recall_includefeature final : public recall_feature {
public:
    recall_includefeature(recall_feature* header, recall_feature* footer)
        : recall_feature(QStringLiteral("multiple_includefeature")), m_header(header), m_footer(footer)
    {
    }
    bool execute(CSynthMemory* memory, bool upload, QObject* receiver) override;
    QString name() const override;
    bool isFramed() const override { return true; }
    bool setBlock(int block) override;
    bool hasMoreBlocks() const override { return m_block < m_count; }
    bool isGroup() const override { return true; }

    void setItems(const std::deque<recall_feature*>& items);

private:
    int m_block = 0;
    int m_count = 0;
    std::deque<recall_feature*> m_queue;
    recall_feature* m_header;
    recall_feature* m_footer;
    QStringList m_names;
};
