/*
 * Exercises an observer that tells whether a modal widget is open and can ask it to go away. The
 * cancel call defers its work to the event loop, so the tests run processEvents after it before
 * they look at the result. One such pass takes away only the topmost dialog, and a caller repeats
 * it until moreProcessingNeeded turns false.
 */
#include "utilities/modaldialogobserver.h"

#include "withapplication.h"

#include <QDialog>
#include <QPointer>

#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(ModalDialogObserver, NothingToDoWithoutApplication)
{
    TModalDialogObserver observer;
    EXPECT_FALSE(observer.moreProcessingNeeded());
    observer.cancelAllDialogs();
}

class ModalDialogs : public WithApplication {
protected:
    QDialog* openModal(QWidget* parent = nullptr)
    {
        // Opened with show and not exec, so the test goes on running while the dialog is up.
        // Without a parent, the caller has to delete it.
        auto* dialog = new QDialog(parent);
        dialog->setModal(true);
        dialog->show();
        return dialog;
    }

    TModalDialogObserver m_observer;
};

TEST_F(ModalDialogs, SeesAnOpenModalDialog)
{
    EXPECT_FALSE(m_observer.moreProcessingNeeded());
    QDialog modeless;
    modeless.show();
    EXPECT_FALSE(m_observer.moreProcessingNeeded()) << "a modeless dialog keeps nobody waiting";
    QPointer<QDialog> dialog = openModal();
    EXPECT_TRUE(m_observer.moreProcessingNeeded());
    delete dialog;
}

TEST_F(ModalDialogs, RejectsTheActiveDialogAtTheNextPass)
{
    QPointer<QDialog> dialog = openModal();
    bool rejected = false;
    QObject::connect(dialog, &QDialog::rejected, [&] { rejected = true; });
    m_observer.cancelAllDialogs();
    EXPECT_TRUE(dialog->isVisible()) << "not from within the call";
    QCoreApplication::processEvents();
    EXPECT_TRUE(rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(m_observer.moreProcessingNeeded());
    delete dialog;
}

TEST_F(ModalDialogs, OneCallPerDialogWhenTheyAreStacked)
{
    QWidget owner;
    // Ownership runs from owner to lower to upper, so both dialogs go with owner and need no
    // delete.
    QDialog* lower = openModal(&owner);
    QDialog* upper = openModal(lower);
    m_observer.cancelAllDialogs();
    QCoreApplication::processEvents();
    EXPECT_FALSE(upper->isVisible());
    EXPECT_TRUE(lower->isVisible());
    int rounds = 0;
    // The counter goes up only while something modal is left: upper is already gone, so closing
    // lower takes one round. The bound of 10 ends the loop if a dialog never closes.
    while (m_observer.moreProcessingNeeded() && rounds++ < 10) {
        m_observer.cancelAllDialogs();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(rounds, 1);
    EXPECT_FALSE(lower->isVisible());
}

TEST_F(ModalDialogs, AModalWidgetThatIsNoDialogIsClosed)
{
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_TRUE(m_observer.moreProcessingNeeded());
    m_observer.cancelAllDialogs();
    QCoreApplication::processEvents();
    EXPECT_FALSE(modal.isVisible());
    EXPECT_FALSE(m_observer.moreProcessingNeeded());
}

TEST_F(ModalDialogs, OtherThreadsCancelNothing)
{
    QPointer<QDialog> dialog = openModal();
    std::thread worker([&] { m_observer.cancelAllDialogs(); });
    worker.join();
    // Gives work that the worker might have queued its chance to run; without this the dialog
    // would be visible in either case.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

} // namespace
