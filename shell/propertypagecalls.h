#pragma once
// The records of the property page's calls that the GUI thread performs for a host thread.
#include "shell/tsimplemarshaller.h"

#include "platform/windowtypes.h"

struct IPropertyPage_Activate_params : TSimpleMarshaller {
    IPropertyPage_Activate_params(IUnknown* page, HWND parentWindow, const RECT& area)
        : TSimpleMarshaller(page, true)
        , parent(parentWindow)
        , rect(area)
    {
    }
    HWND parent;
    RECT rect;
};

struct IPropertyPage_Show_params : TSimpleMarshaller {
    IPropertyPage_Show_params(IUnknown* page, UINT showCommand)
        : TSimpleMarshaller(page, true)
        , command(showCommand)
    {
    }
    UINT command;
};

struct IPropertyPage_Move_params : TSimpleMarshaller {
    IPropertyPage_Move_params(IUnknown* page, const RECT& area)
        : TSimpleMarshaller(page, true)
        , rect(area)
    {
    }
    RECT rect;
};

// Holds no reference: the teardown also runs from the page's own disposal.
struct IPropertyPage_removeUI_params : TSimpleMarshaller {
    explicit IPropertyPage_removeUI_params(IUnknown* page)
        : TSimpleMarshaller(page, false)
    {
    }
};

// The GUI thread's side of each call: performs it on the record's page, when that page still
// lives, and reports the result to the record.
void IPropertyPage_Activate_dispatch(QObject* record);
void IPropertyPage_Show_dispatch(QObject* record);
void IPropertyPage_Move_dispatch(QObject* record);
void IPropertyPage_removeUI_dispatch(QObject* record);
