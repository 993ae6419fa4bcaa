#pragma once
// The shared base of every parameter-bound control: the refresh protocol (guard, re-post
// from other threads, range, value by operation, silent update), the user-edit write and
// the value text. Each control adds its own input and drawing and answers the hooks.
#include "rack_xdk21_widgets_export.h"

#include "memapi/memproxy.h"

#include <QPixmap>
#include <QString>

class QWidget;

class RACK_XDK21_WIDGETS_EXPORT CBoundControl : public TMemProxy {
public:
    // Refresh operations of process.
    enum Operation { Refresh = 0, Default = 1, Paste = 2, Copy = 3, AltDefault = 4 };

    explicit CBoundControl(QWidget* self);
    ~CBoundControl() override;

    // The common refresh; a control changes it through the hooks below.
    void process(const uint8_t* data, int operation, uint32_t extra) override;

    QWidget* widget() const { return self_; }

protected:
    // Stops alerts before the control's own parts go; every control's destructor calls it
    // first, since an alert may arrive on the notification thread at any time.
    void detachFromMemAPI();

    // Whether a refresh may touch the control (default: ready).
    virtual bool mayRefresh() const;
    // Called on another thread just before the refresh is re-posted to the GUI thread.
    virtual void beforeRepost(int operation, uint32_t extra);
    // Controls with a range take the parameter's range at every refresh, with the silent
    // counter raised.
    virtual bool hasRange() const { return false; }
    virtual void applyRange(int minValue, int maxValue);
    // Sets the control's value from the memory; runs under the silent helper.
    virtual void applyValue(int value, int operation, uint32_t extra) = 0;

    // The value that a refresh of this operation shows: current, default, pasted or
    // copied (the copy record goes into the stream); the paste and copy data is a
    // QDataStream*, as the framework passes it. The address and API are those of source
    // (the control itself unless it stands for another proxy); source must be ready.
    int valueForOperation(const uint8_t* data, int operation) { return valueForOperation(*this, data, operation); }
    static int valueForOperation(TMemProxy& source, const uint8_t* data, int operation);
    // Whether the calling thread is not the GUI thread; then the refresh was re-posted.
    bool repostedOffGuiThread();
    // Writes a user's edit: only when ready and not silent, with fresh write flags and
    // mode 1. True when it wrote.
    bool writeUserValue(int value);
    // The value of a number the user typed, through the value table; asks for an undo
    // save first when the control has undo. False when not ready.
    bool valueOfTypedNumber(double number, int tableId, int* value);
    // The memory API's text (or image) for a value of this control's instance.
    QString valueText(int value, int tableId, QPixmap* image, int flag, bool withAddress);

private:
    QWidget* self_;
};
