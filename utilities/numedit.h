#pragma once
// Typing a number over a label: a borderless line edit shown over its owner, Return
// proposes the number, losing the focus cancels.
#include "rack_xdk21_utilities_export.h"

#include <QObject>

class QLineEdit;
class QWidget;

namespace NS_Utilities {

class RACK_XDK21_UTILITIES_EXPORT CNumEdit : public QObject {
    Q_OBJECT
public:
    // Object name of the owner's one line edit.
    static const char* const EditBoxName;
    // Long enough for the validator's extremes ("-99999.9", "1234.5").
    static constexpr int MaxLength = 8;

    CNumEdit(QWidget* owner, const char* name);

    // Shows the number of text (cut before its first letter) written with format.
    void doEdit(const QString& text, const char* format);

signals:
    void numberProposed(double number);

public slots:
    void acceptInput();
    void abortInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The owner's line edit, created on first use; null when the owner is not a widget.
    QLineEdit* editBox();

private:
    QWidget* owner() const;
};

} // namespace NS_Utilities
