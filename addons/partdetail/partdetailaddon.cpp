// The part-detail add-on object and its image collection.
#include "addons/partdetail/partdetailaddon.h"

#include "addons/framework/imagecollection.h"
#include "addons/framework/menuentries.h"
#include "addons/framework/terlascrollview.h"
#include "addons/partdetail/partdetailieditorextensions.h"
#include "platform/uuidguid.h"
#include "utilities/windowkinds.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Offers the shell one window per part and registers the library's images when it is loaded. The
// shell asks for a descriptor by feature id, has CreateFeature build the window, and gets the view
// inside it from QueryExtension. Ids count from 1, and both halves of the range lead to the same
// sixteen parts through partOfFeature. The views created are remembered weakly, so that the add-on
// can cut their link to it when it is destroyed.
const TImageCollection Images(QStringLiteral("MimeSourceFactory_rack_xdk21_editor_partdetail_addon"),
                              partDetailImageNames());

QString tr(const char* text)
{
    return QCoreApplication::translate("PartDetailAddOn", text);
}

// Features past the sixteen menu entries open the same part's window exclusively.
int partOfFeature(int id)
{
    // Feature 16 stays part 16, 17 becomes part 1 and 32 becomes part 16.
    return id > PartDetailAddOn::PartCount ? id - PartDetailAddOn::PartCount : id;
}

} // namespace

// The names must match those the form asks for: the tab images by the same pattern and page
// numbers, the backgrounds and header image by their literal names.
QStringList partDetailImageNames()
{
    QStringList names = {"terla_knob1states.png", "terla_OFF_TRX.png"};
    for (int n = 0; n < PartDetail::PageCount; ++n)
        names << QStringLiteral("terla_Prt-%1-TabBtn.png").arg(n);
    names << "terla_PartDetailAEG.png" << "terla_PartDetailFEG.png" << "terla_PartDetailGeneral.png"
          << "terla_PartDetailNoteVelo.png" << "terla_PartDetailPartEQ.png" << "terla_PartDetailPitch.png"
          << "terla_PartDetailRcvSw.png" << "terla_PartDetailTab.png";
    return names;
}

PartDetailAddOn::~PartDetailAddOn()
{
    // Views already deleted by Qt read as null here; the others must stop using the owner before
    // it is gone.
    for (const QPointer<PartDetailIEditorExtensions>& view : views_) {
        if (view)
            view->forgetOwner();
    }
}

int PartDetailAddOn::GetFeatureCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return FeatureCount;
}

// Returns a newly allocated descriptor, or null with E_FAIL for an id outside 1 to 32.
FeatureDescriptor* PartDetailAddOn::GetFeatureDescriptor(int id, HRESULT* out)
{
    FeatureDescriptor* descriptor = nullptr;
    if (id >= 1 && id <= FeatureCount) {
        const QString caption = tr("Part Detail ") + QString::number(partOfFeature(id));
        if (id <= PartCount) {
            MenuItemEntry item;
            item.menu = windowsMenuEntries();
            item.menu.text += QString::fromLatin1(FeatureMenuPathSeparator) + tr("Part Detail ");
            item.menu.order = 100;
            // Part 1 gets order 4 and part 16 gets 19, which keeps the parts in sequence.
            item.order = uint16_t(id + 3);
            item.name = QStringLiteral("Part %1").arg(id);
            item.caption = tr("Part ") + QString::number(id);
            descriptor = newViewFeatureDescriptor(guidFromUuid(PartDetailWindowKind), item, caption,
                                                  FD_SingleInstance | FD_KeepOnClose);
        } else {
            // These features get no menu entry, so the descriptor is filled in by hand. Feature 20
            // has window index 4 and the caption "Part Detail 4".
            descriptor = new FeatureDescriptor;
            descriptor->addOnId = guidFromUuid(PartDetailWindowKind);
            descriptor->caption = new QString(caption);
            descriptor->menuOrder = 0;
            descriptor->itemOrder = 0;
            descriptor->flags |= FD_SingleInstance | FD_KeepOnClose | FD_Exclusive;
            descriptor->windowIndex = id - PartCount;
        }
    }
    if (out)
        *out = descriptor ? S_OK : E_FAIL;
    return descriptor;
}

QWidget* PartDetailAddOn::CreateFeature(int id, HRESULT* out)
{
    // A window index outside the features names no part.
    if (id < 1 || id > FeatureCount) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    if (out)
        *out = S_OK;
    const int part = partOfFeature(id);
    auto* frame = new TTerlaScrollView<PartDetailAddOn>(nullptr, nullptr, TerlaScrollViewBase::ViewWindowFlags,
                                                        this, tr("Part Detail"));
    // The viewport is the view's parent, so deleting the frame deletes the view as well. The frame
    // itself has no parent and belongs to the caller.
    auto* view = new PartDetailIEditorExtensions(frame->viewport(), nullptr, clientServices(), this);
    frame->setView(view);
    frame->setWindowTitle(tr("Part Detail ") + QString::number(part));
    // Part 5 is layer 4. The view has no memory API yet, so this only stores and shows the number.
    view->setLayerNumber(part - 1);
    // Drops the entries of closed windows, so the list does not grow with every window opened.
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& v) { return v.isNull(); }),
                 views_.end());
    views_.emplace_back(view);
    return frame;
}

// The status is S_OK in every case; only the pointer tells what was found.
IEditorExtensions* PartDetailAddOn::QueryExtension(QWidget* widget, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return viewOfScrollView<PartDetailIEditorExtensions>(widget);
}
