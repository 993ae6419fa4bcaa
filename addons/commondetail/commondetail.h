#pragma once
// The common-detail form: seven tab pages built from the page table, and what it does with
// the memory API its view hands it: the selectors' choices, the effect parameters named by
// the current effect type, the arpeggio type's text and the multi's name.
#include "addons/commondetail/multiname.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class CDial;
class COnOffButton;
class CSimpleNotifier;
class CTextSlider;
class IMemAPI;
class QFrame;
class QLineEdit;
class QStackedWidget;
struct PageItem;

class CommonDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageCount = 7;
    static constexpr int PartCount = 16;

    CommonDetail(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    virtual void showPage(int page);
    virtual void BuildPages();
    // The memory API the view is attached to; the form alone has none.
    virtual IMemAPI* memAPI() const { return nullptr; }

    QStackedWidget* pageStack() const { return stack_; }
    // The frame of page p, which holds the page's background and controls.
    QFrame* pageFrame(int page) const;
    COnOffButton* tabButton(int number) const { return tabs_.value(number); }
    QLineEdit* nameEditor() const { return nameEditor_; }
    const QString& multiName() const { return multiName_; }
    CSimpleNotifier* nameNotifier(int i) const { return nameNotifiers_[size_t(i)]; }

public slots:
    void tab0() { showPage(0); }
    void tab1() { showPage(1); }
    void tab2() { showPage(2); }
    void tab3() { showPage(3); }
    void tab4() { showPage(4); }
    void tab5() { showPage(5); }
    void tab6() { showPage(6); }
    virtual void comboSelection(int);
    virtual void updateParameterNames(QWidget* frame);
    virtual void initComboBoxesFromMemAPI();
    virtual void connectMemAPI();
    virtual void arpChanged(int);
    virtual void commonNameChanged(int);
    virtual void commonNameEnterPressed();
    virtual void OnARPTypeBankChanged(int);
    virtual void OnEQShape1Changed(int);
    virtual void OnPartArpSwChanged(int);
    virtual void languageChange();

signals:
    void arpClick();
    void arpTextChanged(const QString& text);
    void nameTextChanged(const QString& name);

protected:
    // Deletes the notifiers of the memory API the form followed.
    void deleteNotifiers();

private:
    void buildCell(QFrame* frame, int cell, const PageItem& item);
    // A notifier of the form on the address for the layer, calling the slot.
    CSimpleNotifier* makeNotifier(IMemAPI* api, const QString& address, int layer, const char* slot);

    QFrame* mainFrame_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QFrame* header_ = nullptr;
    QList<COnOffButton*> tabs_;
    std::array<CSimpleNotifier*, MultiNameLength> nameNotifiers_ {};
    CSimpleNotifier* arpTypeNotifier_ = nullptr;
    QLineEdit* nameEditor_ = nullptr;
    CSimpleNotifier* arpTypeBankNotifier_ = nullptr;
    CSimpleNotifier* eqShapeNotifier_ = nullptr;
    std::array<CSimpleNotifier*, PartCount> partArpSwitchNotifiers_ {};
    CTextSlider* lowEQFrequencySlider_ = nullptr;
    CDial* lowEQFrequencyKnob_ = nullptr;
    COnOffButton* arpSwitch_ = nullptr;
    QString multiName_;
};
