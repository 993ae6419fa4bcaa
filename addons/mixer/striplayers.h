#pragma once
// Helpers of the strips: the widgets a strip registered and layers for a row of strips.
#include <QList>

#include <cstdint>

class IMemAPI;
class QObject;
class QWidget;

// The widgets a strip registered and the layer bits of those registered with the flag; a
// mask of 32 bits holds the first 32 registrations only.
struct RegisteredWidgets {
    QList<QWidget*> widgets;
    uint32_t bits = 0;

    void add(QWidget* widget, bool flag)
    {
        widgets.append(widget);
        const int bit = int(widgets.size()) - 1;
        if (flag && bit < 32)
            bits |= 1u << bit;
    }
};

// Applies layers start, start + step, ... to the descendants of parent of that class, in
// creation order; nothing without a memory API.
void AssignStripLayers(QObject* parent, IMemAPI* api, const char* className, int start, int step);
