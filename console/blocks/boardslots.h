#pragma once
// Objects that editors of the plug-in boards hand over, one slot per board model.
#include "rack_xdk21_console_export.h"
#include "utilities/iboardslotowner.h"

#include <QString>

#include <array>

class QObject;

class RACK_XDK21_CONSOLE_EXPORT CBoardSlots {
public:
    static constexpr int kSlots = 8;

    CBoardSlots() = default;
    virtual ~CBoardSlots();

    CBoardSlots(const CBoardSlots&) = delete;
    CBoardSlots& operator=(const CBoardSlots&) = delete;

    // The slot of a board model name; -1 for a name without one.
    static int SlotOf(const QString& model);

    // The slot stored in, or -1 (nothing stored) for an unknown name.
    int Set(const QString& model, QObject* object);
    void Clear(const QString& model) { Set(model, nullptr); }
    // Scans the slots in order: the first object of another model (of any model with
    // `releaseAll`) goes to the owner's release and ends the scan; the model's own object
    // met before that is returned and kept.
    QObject* Take(const QString& model, bool releaseAll, IBoardSlotOwner* owner);
    bool AnySet() const;
    QObject* At(int slot) const { return slot >= 0 && slot < kSlots ? m_slots[size_t(slot)] : nullptr; }

private:
    std::array<QObject*, kSlots> m_slots{};
};
