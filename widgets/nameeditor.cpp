/*
 * Limits what can be typed with a validator, trims texts set by the program and reports how an
 * edit ended. An edit runs from focus in until editing_ is cleared, and that flag keeps one edit
 * from being reported twice. Return, Enter and Escape report first and then give the focus away,
 * so the focus out that follows finds the edit closed; any other loss of focus counts as
 * acceptance.
 */
#include "widgets/nameeditor.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Every character a device name may hold, each as a class of its own: letters, digits,
// white space, the punctuation the device shows, and the quote, number sign and backslash.
// Braces, the bar, the tilde and everything beyond ASCII are refused.
const char* const NamePattern =
    "(?:[A-Z]|[a-z]|[0-9]|[ \\t\\n\\r\\f\\v]|[/]|[!]|[$]|[%]|[&]|[*]|[+-.]|[:]|[;]|[<]|[=]|[>]|[?]|[@]|[\\^]|[_]|[']"
    "|[`]|[\\(]|[\\)]|[\\[]|[\\]]|[\\042]|[\\043]|[\\134])*";

} // namespace

CNameEditor::CNameEditor(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(name));
    // The pattern may repeat zero times, so an empty name is valid. QLineEdit does not apply a
    // validator to setText(), so texts set by the program are not checked.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(NamePattern)), this));
}

CNameEditor::~CNameEditor()
{
    // Deletes whichever validator is set at this point, including one set later by a caller. It is
    // detached first so that the line edit never holds a dangling pointer.
    const QValidator* validator = this->validator();
    setValidator(nullptr);
    delete validator;
}

void CNameEditor::setText(const QString& text)
{
    static const QRegularExpression nonSpace(QStringLiteral("\\S"));
    QString t = text;
    switch (trancateMode_) {
    case TrimLeading: {
        // A text of white space alone gives -1 and stays as it is, here and in TrimTrailing;
        // TrimBoth empties it.
        const qsizetype p = t.indexOf(nonSpace);
        if (p > 0)
            t.remove(0, p);
        break;
    }
    case TrimTrailing: {
        const qsizetype p = t.lastIndexOf(nonSpace);
        if (p + 1 > 0)
            t.truncate(p + 1);
        break;
    }
    case TrimBoth:
        t = t.trimmed();
        break;
    case NoTrimming:
        break;
    }
    QLineEdit::setText(t);
}

void CNameEditor::forceAbort()
{
    // Cleared before the signal, so a receiver that moves the focus does not also trigger
    // acceptEdit(). The typed text is not restored here.
    editing_ = false;
    emit abortEdit();
}

void CNameEditor::finishEditing()
{
    editing_ = false;
    emit acceptEdit();
}

void CNameEditor::handFocusToParent()
{
    clearFocus();
    if (QWidget* parent = parentWidget())
        parent->setFocus();
}

void CNameEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (editing_ && key == Qt::Key_Escape) {
        forceAbort();
        handFocusToParent();
    } else if (editing_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        finishEditing();
        handFocusToParent();
    }
    QLineEdit::keyPressEvent(event);
}

void CNameEditor::focusInEvent(QFocusEvent* event)
{
    editing_ = true;
    QLineEdit::focusInEvent(event);
}

void CNameEditor::focusOutEvent(QFocusEvent* event)
{
    if (editing_)
        finishEditing();
    QLineEdit::focusOutEvent(event);
}

CTabWidget::CTabWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QTabWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    // QTabWidget's constructor takes no window flags, so they are added afterwards.
    setWindowFlags(windowFlags() | flags);
}
