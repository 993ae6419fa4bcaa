#pragma once
// The toolbar the editors of the family share: open, save, setup, transmit and receive
// buttons and a document name label that a subclass adds.
#include <QToolBar>

class QLabel;
class QMainWindow;
class QToolButton;

class CTerlaToolbar : public QToolBar {
    Q_OBJECT
public:
    // Made in the main window (docked there when there is one); "CTerlaToolbar" when no name
    // is given. It cannot be moved.
    explicit CTerlaToolbar(QMainWindow* mainWindow, const QString& name = QString());

    virtual void createButtons() = 0;
    virtual void connectButtons(QObject* receiver) = 0;

    QLabel* documentNameLabel() const { return label_; }

public slots:
    virtual void languageChange() {}
    // Shows the text in the document name label.
    virtual void SetDisplayString(const QString& text);
    virtual void OnDirty(bool) {}

protected:
    // The five common buttons, with separators after save, setup and receive.
    void createCommonButtons();
    // Each common button's clicked() to the receiver's launchOpen(), launchSave(),
    // launchSetup(), launchTransmit() and launchReceive().
    void connectCommonButtons(QObject* receiver);
    QToolButton* addButton(const char* name, const char* image, const QString& tip);

    QLabel* label_ = nullptr;
    QToolButton* open_ = nullptr;
    QToolButton* save_ = nullptr;
    QToolButton* setup_ = nullptr;
    QToolButton* transmit_ = nullptr;
    QToolButton* receive_ = nullptr;
};
