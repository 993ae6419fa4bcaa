#pragma once
// The host's MIDI ports as it offers them: numbers from 1 per direction and GUIDs that follow
// from the port's direction and name, so the same port keeps its GUID across runs.
#include "terla_host_export.h"

#include "platform/guid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

struct HostPort {
    bool output = false;
    int32_t number = 0; // backend index + 1
    GUID id = GUID_NULL;
    QString name;
};

class TERLA_HOST_EXPORT HostPortTable {
public:
    // Replaces the ports of both directions by these names; true when anything changed.
    bool update(const QStringList& inputNames, const QStringList& outputNames);

    QList<HostPort> ports(bool output) const;
    std::optional<HostPort> portById(const GUID& id) const;
    std::optional<HostPort> portByNumber(bool output, int32_t number) const;

    // The GUID the host gives the occurrence-th port of that name and direction (from 0).
    static GUID portGuid(bool output, const QString& name, int occurrence);

private:
    static QList<HostPort> build(bool output, const QStringList& names);

    mutable std::mutex m_mutex;
    QList<HostPort> m_ports[2];
};
