#pragma once
// The one application object of a benchmark that draws widgets, on the offscreen platform.
#include <QApplication>

inline QApplication& offscreenApplication()
{
    static int argc = 0;
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, nullptr);
    }();
    return *app;
}
