// The host hands back whatever project file it holds: the state's load, in either form, must
// survive any bytes, read nothing past the stream and build nothing the state never holds.
#include "console/api/terlaimemapi.h"
#include "platform/memorystream.h"
#include "shell/editoriprefsquery.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

struct Model {
    Model() : application(argc, argv), api(new TerlaIMemAPI), prefs(nullptr)
    {
        api->MAPI_setPortAccessor(nullptr, &prefs, 0, nullptr);
    }
    int argc = 1;
    char name[5] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication application;
    TerlaIMemAPI* api;
    EditorIPrefsQuery prefs;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Model model;
    MemoryStream* stream = MemoryStream::Create(data, size);
    model.api->MAPI_loadFromStream(stream);
    stream->Release();
    return 0;
}
