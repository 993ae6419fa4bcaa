/*
 * Tears the editor root down from the GUI thread's event loop, in two separate steps, each carried
 * by a wrapper that deletes itself afterwards.
 */
#include "shell/objectwrapper.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "shell/compihxinitialise.h"
#include "shell/servercounts.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

void removeObjectAtApplicationEnd()
{
    ServerCounts::removeObject();
}

} // namespace

ObjectWrapper::ObjectWrapper(CompIHXInitialise* root) : m_root(root)
{
}

void ObjectWrapper::postReleaseSelf(CompIHXInitialise* root)
{
    auto* wrapper = new ObjectWrapper(root);
    // Moved before the event is posted, so that it is delivered on the GUI thread.
    CAppServer::MoveToGuiThread(wrapper);
    CAppServer::post(new TMarshallEvent(wrapper, [](QObject* target) {
        if (auto* wrapper = qobject_cast<ObjectWrapper*>(target))
            wrapper->doReleaseSelf();
    }));
}

void ObjectWrapper::startDisposeSelfAndFramework(CompIHXInitialise* root)
{
    auto* wrapper = new ObjectWrapper(root);
    QTimer::singleShot(0, wrapper, &ObjectWrapper::doDiposeSelfAndFramework);
}

void ObjectWrapper::doReleaseSelf()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_root->dispose();
    deleteLater();
}

void ObjectWrapper::doDiposeSelfAndFramework()
{
    // The root must not be used after this call.
    CAppServer* appServer = CompIHXInitialise::deleteFramework(m_root);
    m_root = nullptr;
    deleteLater();
    // Runs when the QCoreApplication is destroyed, so the object count stays up until then.
    qAddPostRoutine(removeObjectAtApplicationEnd);
    appServer->release();
}
