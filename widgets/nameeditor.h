#pragma once
// The one-line editor for device names: only the characters a name may hold, optional
// trimming of texts put into it, and an end of edit reported as accepted or aborted;
// and a tab widget that lets its tab bar be reached.
#include "rack_xdk21_widgets_export.h"

#include <QLineEdit>
#include <QTabWidget>

class RACK_XDK21_WIDGETS_EXPORT CNameEditor : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)
public:
    enum TrancateMode { NoTrimming = 0, TrimLeading = 1, TrimTrailing = 2, TrimBoth = 3 };
    Q_ENUM(TrancateMode)

    CNameEditor(QWidget* parent, const char* name);
    ~CNameEditor() override;

    TrancateMode trancateMode() const { return trancateMode_; }
    bool isEditing() const { return editing_; }

public slots:
    void forceAbort();
    void finishEditing();
    void setText(const QString& text);
    void setTrancateMode(TrancateMode mode) { trancateMode_ = mode; }

signals:
    void abortEdit();
    void acceptEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void handFocusToParent();

    TrancateMode trancateMode_ = NoTrimming;
    bool editing_ = false;
};

class RACK_XDK21_WIDGETS_EXPORT CTabWidget : public QTabWidget {
    Q_OBJECT
public:
    CTabWidget(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    QTabBar* getTabBar() const { return tabBar(); }
};
