/*
 * Lets the user type a number over a widget. doEdit fills and shows a line edit that is created on
 * first use and then found again by its object name; an event filter on it turns Return or Enter
 * into acceptInput, which emits the number, and loss of focus into abortInput. Both end by hiding
 * the box and do nothing while it is hidden.
 */
#include "utilities/numedit.h"

#include "utilities/numberformat.h"

#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace NS_Utilities {

const char* const CNumEdit::EditBoxName = "private.vaximo/fw/dynamic_edit_control";

namespace {

constexpr double EditLimit = 99999.9;
constexpr int EditDecimals = 5;
const QChar Euro(0x20AC);

// Text that is no number, such as an empty entry or a lone "-", reads as 0. The C locale keeps the
// point as decimal sign whatever the system setting.
double readNumber(const QString& text)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? number : 0.0;
}

// Strips a unit: "-12.5 dB" becomes "-12.5 ", whose trailing space readNumber trims.
QString beforeFirstLetter(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isLetter())
            return text.left(i);
    }
    return text;
}

} // namespace

CNumEdit::CNumEdit(QWidget* owner, const char* name)
    : QObject(owner)
{
    setObjectName(QString::fromLatin1(name));
}

QWidget* CNumEdit::owner() const { return qobject_cast<QWidget*>(parent()); }

QLineEdit* CNumEdit::editBox()
{
    QWidget* widget = owner();
    if (!widget)
        return nullptr;
    if (auto* existing = widget->findChild<QLineEdit*>(QString::fromLatin1(EditBoxName)))
        return existing;
    auto* edit = new QLineEdit(widget);
    edit->setObjectName(QString::fromLatin1(EditBoxName));
    // Watched rather than connected: the line edit holds back its own signals while the
    // validator finds the text unfinished, and an empty entry must still propose 0.
    edit->installEventFilter(this);
    QPalette palette = edit->palette();
    // Takes the owner's own colours, so that the frameless box blends in with it.
    palette.setColor(QPalette::Text, widget->palette().color(widget->foregroundRole()));
    palette.setColor(QPalette::Base, widget->palette().color(widget->backgroundRole()));
    edit->setPalette(palette);
    edit->setFrame(false);
    edit->setMaxLength(MaxLength);
    edit->setGeometry(widget->rect());
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto* validator = new QDoubleValidator(-EditLimit, EditLimit, EditDecimals, this);
    // Must be the locale readNumber uses, or text accepted while typing could be read differently.
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->hide();
    return edit;
}

bool CNumEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Looks the box up instead of calling editBox(), which would create one.
    if (watched != owner()->findChild<QLineEdit*>(QString::fromLatin1(EditBoxName)))
        return false;
    if (event->type() == QEvent::FocusOut) {
        abortInput();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    acceptInput();
    // Consumes the key, so that neither the line edit nor a parent such as a dialog acts on it as
    // well.
    return true;
}

void CNumEdit::doEdit(const QString& text, const char* format)
{
    QLineEdit* edit = editBox();
    if (!edit)
        return;
    QString shown = beforeFirstLetter(text);
    // Text with this sign is shown as it stands, without being read or formatted as a number.
    if (!shown.contains(Euro))
        shown = formatNumber(QString::fromLatin1(format), readNumber(shown));
    // The owner may have been resized since the box was created.
    edit->setGeometry(owner()->rect());
    edit->setText(shown);
    edit->selectAll();
    edit->show();
    edit->setFocus();
}

void CNumEdit::acceptInput()
{
    QLineEdit* edit = editBox();
    // isVisibleTo looks at the box's own hidden state, so the test holds even when the owner
    // itself is off screen.
    if (!edit || !edit->isVisibleTo(owner()))
        return;
    const double number = readNumber(edit->text());
    emit numberProposed(number);
    edit->hide();
}

void CNumEdit::abortInput()
{
    QLineEdit* edit = editBox();
    if (!edit || !edit->isVisibleTo(owner()))
        return;
    edit->hide();
    // Comes after hiding, so a focus loss reported from here on finds the box hidden and is
    // ignored.
    owner()->setFocus();
}

} // namespace NS_Utilities
