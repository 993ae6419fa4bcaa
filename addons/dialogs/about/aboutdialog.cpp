// The about box.
#include "addons/dialogs/about/aboutdialog.h"

#include "utilities/dialogs.h"
#include "utilities/imagehelpers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A null image leaves the label without a pixmap, which the dialog's icon label uses until
// execute() loads its picture. The label belongs to the parent widget, so callers need not keep
// the pointer.
QLabel* imageLabel(QWidget* parent, const char* name, const char* image)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (image)
        label->setPixmap(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    return label;
}

QLabel* textLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// Returns the concrete layout type, so that a call can be wrapped around a new layout and grid or
// box functions still work on the result. A negative spacing, the default, leaves the spacing to
// the style or the enclosing layout; 0 would be set as a real value.
template <class Layout>
Layout* named(Layout* layout, const char* name, int spacing = -1)
{
    layout->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (!name.isEmpty())
        setObjectName(name);
    setModal(modal);

    // Made with the dialog as its parent, this layout becomes the dialog's own. The layouts below
    // are made without a parent and get their owner when they are added to another one.
    auto* grid = named(new QGridLayout(this), "AboutDialogLayout", 6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* column = named(new QVBoxLayout, "layout9");
    grid->addLayout(column, 0, 0);

    auto* top = named(new QHBoxLayout, "layout8");
    iconLabel_ = imageLabel(this, "IconPixmapLabel", nullptr);
    // The fixed size keeps the icon's place in the row while the label is still empty.
    iconLabel_->setFixedSize(32, 32);
    top->addWidget(iconLabel_);
    auto* texts = named(new QVBoxLayout, "layout1", 10);
    versionLabel_ = textLabel(this, "VersionTextLabel");
    copyrightLabel_ = textLabel(this, "CopyrightTextLabel");
    texts->addWidget(versionLabel_);
    texts->addWidget(copyrightLabel_);
    // Stretch 1 gives the texts the spare width of the row; the icon and the button get none of
    // it.
    top->addLayout(texts, 1);
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    // As the default button it also answers the Enter key, which ends the modal run through
    // accept().
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(okButton_, 0, Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(line(this, "upperLine"));

    auto* bridge = named(new QHBoxLayout, "layout11");
    auto* badges = named(new QHBoxLayout, "layout3", 50);
    badges->addWidget(imageLabel(this, "KVBPixmapLabel", "terla_Kvb.png"));
    badges->addWidget(imageLabel(this, "KVBPixmapLabel_2", "terla_Kvb2.png"));
    bridge->addLayout(badges);
    bridgeText_ = textLabel(this, "KVBTextLabel");
    bridge->addWidget(bridgeText_, 1);
    column->addLayout(bridge);

    column->addWidget(line(this, "lowerLine"));

    auto* rigLink = named(new QHBoxLayout, "layout10");
    rigLink->addWidget(imageLabel(this, "RLLabel", "terla_RLRecall.png"));
    rigLinkText_ = textLabel(this, "RigLinkTextLabel");
    rigLink->addWidget(rigLinkText_, 1);
    column->addLayout(rigLink);

    setMinimumSize(MinimumSize);
    // Comes last because it writes to the button and four labels, which must exist by then. Called
    // from the constructor, it runs this class's version even when a derived class overrides it.
    languageChange();
}

void AboutDialog::languageChange()
{
    setWindowTitle(tr("About"));
    okButton_->setText(tr("OK"));
    bridgeText_->setText(tr("Host Panel Bridge and its logos are trademarks of the TERLA-RACK makers."));
    rigLinkText_->setText(tr("Rig Link is a trademark of the TERLA-RACK makers."));
    versionLabel_->setText(tr("Version"));
    copyrightLabel_->setText(tr("Copyright"));
}

// The full lines and both icons are set before the modal run, so they are there when the box
// appears.
void AboutDialog::execute()
{
    versionLabel_->setText(tr("TERLA-RACK Layer Desk Ver: ") + QString::fromLatin1(LayerDeskVersion));
    copyrightLabel_->setText(tr("Copyright (C) 2026 the TERLA-RACK editor developers. All rights reserved."));
    iconLabel_->setPixmap(NS_Utilities::loadPixmap(QStringLiteral("terla_T-R_XDK_apri__win32-256_icon.png")));
    setWindowIcon(QIcon(NS_Utilities::loadPixmap(QStringLiteral("terla_T-R_XDK_apri__win16-256_icon.png"))));
    NS_Utilities::execDialog(this);
    // Deletion waits for the event loop, so a caller that is still inside a member function of
    // this object can return first. The dialog must therefore be made with new, and nobody else
    // may delete it or use it later.
    deleteLater();
}
