/*
 * Keeps one object pointer per board model, in the slot given by the model name's position in a
 * fixed list. Set overwrites a slot without releasing what it held, and Take lets go of at most
 * one object per call, so emptying the slots takes repeated calls.
 */
#include "console/blocks/boardslots.h"

#include <QStringList>

#include <algorithm>

CBoardSlots::~CBoardSlots() = default;

int CBoardSlots::SlotOf(const QString& model)
{
    static const QStringList kModels = {"EXB900-BK", "EXB900-TP", "EXB900-HU", "EXB900-QW",
                                        "EXB900-ZT", "EXB900-JN", "EXB900-KR"};
    return int(kModels.indexOf(model));
}

int CBoardSlots::Set(const QString& model, QObject* object)
{
    const int slot = SlotOf(model);
    if (slot >= 0)
        m_slots[size_t(slot)] = object;
    return slot;
}

QObject* CBoardSlots::Take(const QString& model, bool releaseAll, IBoardSlotOwner* owner)
{
    // An unknown model gives -1, which equals no slot, so the first object found then counts as
    // another model's even without releaseAll.
    const int own = SlotOf(model);
    QObject* kept = nullptr;
    for (int slot = 0; slot < kSlots; ++slot) {
        QObject* object = m_slots[size_t(slot)];
        if (!object)
            continue;
        if (releaseAll || slot != own) {
            if (owner)
                owner->ReleaseBoardObject(object);
            m_slots[size_t(slot)] = nullptr;
            break;
        }
        kept = object;
    }
    return kept;
}

bool CBoardSlots::AnySet() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](QObject* o) { return o != nullptr; });
}
