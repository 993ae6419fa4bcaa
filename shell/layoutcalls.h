#pragma once
// The window layout's calls that a host thread hands to the GUI thread, which alone reads and
// changes the windows: gathering the layout for a save, and taking the records of a load.
#include "shell/tsimplemarshaller.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <memory>

// The layout is shared with the waiting thread, which reads it only once the call was
// performed; the record itself goes on the GUI thread.
struct IClientServices_saveLayout_params : TSimpleMarshaller {
    explicit IClientServices_saveLayout_params(IUnknown* root)
        : TSimpleMarshaller(root, true), layout(std::make_shared<QByteArray>())
    {
    }
    std::shared_ptr<QByteArray> layout;
};

struct IClientServices_loadLayout_params : TSimpleMarshaller {
    IClientServices_loadLayout_params(IUnknown* root, QList<QVariant> read)
        : TSimpleMarshaller(root, true), records(std::move(read))
    {
    }
    QList<QVariant> records;
};

// The GUI thread's side: performed on the user-interface server of the record's root, when
// there still is one.
void IClientServices_saveLayout_dispatch(QObject* record);
void IClientServices_loadLayout_dispatch(QObject* record);
