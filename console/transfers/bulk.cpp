// The bulk engine's definitions, current voice, names and stop.
#include "console/transfers/bulk.h"

#include "console/map/prmctrl.h"

#include <QMutexLocker>

#include <chrono>

namespace {

qint64 SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CBulk::CBulk(QObject* parent) : QObject(parent), m_clock(SteadyMilliseconds) {}

CBulk::~CBulk() = default;

bool CBulk::LoadBulkDefinitions(CPrmCtrl& map, const QString& path)
{
    // Kept as a bare pointer, even when loading fails, so the map must outlive the engine's use of
    // it.
    m_map = &map;
    return m_defs.Load(path, map.MidiFormats());
}

void CBulk::SetCurrentVoice(int category, int voice)
{
    // Before definitions are loaded there is no map, and the call leaves the current voice as it
    // was.
    const VCEMEM_INFO* info = m_map ? m_map->GetCategoryRecord(category) : nullptr;
    if (!info || voice < 0)
        return;
    // The record's template index becomes the category, while the category passed in is kept as
    // the position.
    m_current.category = info->templateIndex;
    m_current.position = category;
    m_current.number = voice;
}

QString CBulk::BulkOutName(int i) const
{
    if (i < 0 || i >= BulkOutCount())
        return QString();
    return QString::fromLatin1(m_defs.outs[size_t(i)].name);
}

void CBulk::Stop()
{
    {
        // The lock is released before the receive state is reset and the receivers are
        // disconnected.
        QMutexLocker lock(&m_sendLock);
        m_queue.clear();
        m_counts.clear();
        m_framed = false;
        m_state = kIdle;
    }
    m_busy = false;
    m_staged.clear();
    // Every transfer connects its receiver anew.
    disconnect(this, nullptr, nullptr, nullptr);
}

void InstallBulkEngine(CPrmCtrl& map)
{
    map.SetBulkEngine(std::make_unique<CBulk>());
}
