#pragma once
// Carries the editor root through the GUI thread's event loop while it is torn down.
#include <QObject>

class CompIHXInitialise;

class ObjectWrapper : public QObject {
    Q_OBJECT
public:
    // Posts doReleaseSelf for the root to the GUI thread; the posting wakes it.
    static void postReleaseSelf(CompIHXInitialise* root);
    // On the GUI thread: doDiposeSelfAndFramework from a zero-time timer.
    static void startDisposeSelfAndFramework(CompIHXInitialise* root);

public slots:
    void doReleaseSelf();
    void doDiposeSelfAndFramework();

private:
    explicit ObjectWrapper(CompIHXInitialise* root);
    CompIHXInitialise* m_root;
};
