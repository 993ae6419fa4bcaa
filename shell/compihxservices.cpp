/*
 * Answers the host's recall calls through the root's memory API, and supplies number texts and
 * icon URLs itself. Each recall call looks the API up anew, so before Initialise or after teardown
 * it finds none and fails or gives default values.
 */
#include "shell/compihxservices.h"

#include "memapi/imemapi.h"
#include "shell/compihxinitialise.h"
#include "utilities/olestring.h"

#include <QUrl>

namespace {

QString shellFileUrl(const CompIHXInitialise* root, const char* fileName)
{
    const QString folder = root ? root->shellFolder() : QString();
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + QString::fromLatin1(fileName)).toString();
}

} // namespace

CompIHXServices::CompIHXServices(IUnknown* outer) : TAggregatedObject(outer, IID_IHXServices)
{
}

CompIHXServices::~CompIHXServices() = default;

CompIHXInitialise* CompIHXServices::root() const
{
    return dynamic_cast<CompIHXInitialise*>(outer());
}

HRESULT CompIHXServices::StartRecall(int32_t upload, IHXRecallProgress* progress, int32_t features)
{
    IMemAPI* api = root() ? root()->memoryApi() : nullptr;
    if (!api)
        return E_UNEXPECTED;
    // The API takes features before progress, the reverse of this method's order.
    return api->MAPI_startRecall(0, upload, features, progress, 0);
}

HRESULT CompIHXServices::FormatNumber(int32_t value, char16_t** text)
{
    if (!text || !root())
        return E_UNEXPECTED;
    *text = CreateOLEString(QString::number(value));
    return S_OK;
}

HRESULT CompIHXServices::CancelRecall()
{
    IMemAPI* api = root() ? root()->memoryApi() : nullptr;
    if (!api)
        return E_UNEXPECTED;
    api->MAPI_cancelRecall();
    // E_ABORT is the answer of a cancel that was passed on; only a missing API gives E_UNEXPECTED.
    return E_ABORT;
}

HRESULT CompIHXServices::GetIconUrls(char16_t** offUrl, char16_t** onUrl)
{
    if (onUrl)
        *onUrl = CreateOLEString(shellFileUrl(root(), "image_on.png"));
    if (offUrl)
        *offUrl = CreateOLEString(shellFileUrl(root(), "image_off.png"));
    return S_OK;
}

HRESULT CompIHXServices::GetRecallStatus(int32_t* first, char16_t** featureNames, int32_t* second, bool* offline,
                                         int32_t* progress)
{
    IMemAPI* api = root() ? root()->memoryApi() : nullptr;
    if (api) {
        const HRESULT result = api->MAPI_recallStatus(first, featureNames, second, offline, progress);
        // A failure of the API is not passed on: the defaults below overwrite the outputs, and
        // null pointers are skipped.
        if (result >= 0)
            return result;
    }
    if (featureNames)
        *featureNames = CreateOLEString(QStringLiteral("All;Current"));
    if (second)
        *second = 0;
    if (first)
        *first = 1;
    // Bit 0 of the API's answer means online: 2 counts as offline, 3 does not. Without an API this
    // is false.
    if (offline)
        *offline = api && (api->MAPI_online() & 1) == 0;
    if (progress)
        *progress = 0;
    return S_OK;
}
