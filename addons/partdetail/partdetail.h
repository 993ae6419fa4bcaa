#pragma once
// The part-detail form: seven tab pages of one part's parameters built from the page
// table, the part's number, and its bank and voice names, whose notifiers also show and
// hide the controls that do not apply to the part's voice.
#include "addons/partdetail/partdetailpagetable.h"

#include <QList>
#include <QWidget>

class COnOffButton;
class CSimpleNotifier;
class IMemAPI;
class QFrame;
class QLabel;
class QStackedWidget;

class PartDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageCount = PartDetailPageTable::PageCount;

    PartDetail(QWidget* parent, const char* name);
    ~PartDetail() override;

    virtual void showPage(int page);
    virtual void BuildPages();
    virtual IMemAPI* memAPI() const { return nullptr; }

    int layerNumber() const { return layerNumber_; }
    CSimpleNotifier* programNotifier() const { return program_; }
    CSimpleNotifier* bankLSBNotifier() const { return bankLSB_; }
    CSimpleNotifier* bankMSBNotifier() const { return bankMSB_; }

    QFrame* MainFrame;
    QStackedWidget* TabPages;
    QFrame* pageFrames[PageCount];
    QFrame* HeaderFrame;
    QLabel* PartNumber;
    QList<COnOffButton*> tabs;

public slots:
    virtual void tab0() { showPage(0); }
    virtual void tab1() { showPage(1); }
    virtual void tab2() { showPage(2); }
    virtual void tab3() { showPage(3); }
    virtual void tab4() { showPage(4); }
    virtual void tab5() { showPage(5); }
    virtual void tab6() { showPage(6); }
    virtual void setLayerNumber(const int layer);
    // The memory API comes from memAPI(); the argument is not used.
    virtual void connectMemAPI(IMemAPI* api);
    virtual void voicesChanged(int);

protected slots:
    virtual void languageChange();

signals:
    void bankTextChanged(const QString& text);
    void voiceTextChanged(const QString& text);
    void voiceClick();

private:
    void buildPage(int page, QFrame* frame);
    void deleteNotifiers();
    // Hides the controls whose parameters the part's voice lacks, with their labels.
    void showApplicableControls();

    CSimpleNotifier* bankMSB_ = nullptr;
    int layerNumber_ = 0;
    CSimpleNotifier* bankLSB_ = nullptr;
    CSimpleNotifier* program_ = nullptr;
};
