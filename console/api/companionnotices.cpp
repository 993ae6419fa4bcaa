/*
 * Shows the wait cursor and the error box for commands that may also run without a GUI. Whether
 * the application is a QGuiApplication is tested once, in the constructor, so that each override
 * cursor pushed is also restored.
 */
#include "console/api/companionnotices.h"

#include "utilities/dialogs.h"

#include <QGuiApplication>

namespace companion {

namespace {

const char kErrorCaption[] = "TERLA-RACK Editor";

}  // namespace

WaitCursor::WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (shown_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

void ShowError(const char* text)
{
    NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Information, nullptr, QString::fromLatin1(kErrorCaption),
                                 QString::fromLatin1(text));
}

}  // namespace companion
