#pragma once
// The editor's preferences store: values by preference id over a table of built-in defaults.
#include "utilities/iprefsquery.h"

#include <QMap>
#include <QMutex>

class IShellRoot;

class EditorIPrefsQuery : public IPrefsQuery {
public:
    // root may be null; it is not reference-counted.
    explicit EditorIPrefsQuery(IShellRoot* root);
    ~EditorIPrefsQuery() override;

    QVariant PQ_get(int key) override;
    QUuid PQ_portGuid(bool output) override;
    HRESULT PQ_set(int key, const QVariant& value) override;
    HRESULT PQ_queryHost(void** out) override;
    HRESULT PQ_save(QDataStream& stream) override;
    // A stream that does not hold a whole map of the kinds the store keeps answers E_FAIL
    // and leaves the current map as it was.
    HRESULT PQ_load(QDataStream& stream) override;
    HRESULT PQ_saveLayout(QDataStream& stream) override;
    HRESULT PQ_loadLayout(QDataStream& stream) override;

private:
    // Serialises the host thread and the GUI thread; never held while calling out.
    QMutex m_lock;
    QMap<int, QVariant> m_current;
    QMap<int, QVariant> m_defaults;
    IShellRoot* m_root;
};
