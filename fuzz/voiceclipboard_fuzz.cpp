// Voice clipboard and drag data come from any program. Each input pastes bytes into the
// shipped voice map: its first byte chooses the category, its second the voice (from -8),
// the rest are the clipboard bytes. Nothing may be written outside the target category or
// before the target voice, and a refused paste writes nothing.
#include "console/definitions/libraryfolder.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLowestVoice = -8;

using Images = std::vector<std::vector<QByteArray>>;

QByteArray Stored(CPrmCtrl& map, int category, int voice)
{
    int size = 0;
    const uint8_t* image = map.GetVoiceImage(category, voice, &size);
    return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
}

Images Snapshot(CPrmCtrl& map)
{
    Images images(size_t(map.GetCategoryCount()));
    for (int c = 0; c < map.GetCategoryCount(); ++c) {
        for (int n = 0; n < map.GetCategoryRecord(c)->voiceNum; ++n)
            images[size_t(c)].push_back(Stored(map, c, n));
    }
    return images;
}

struct Setup {
    Setup()
    {
        SetDataFolder(QStringLiteral(TERLA_FUZZ_DATA));
        memory = std::make_unique<CSynthMemory>(nullptr);
        if (memory->VoiceMap())
            before = Snapshot(*memory->VoiceMap());
    }
    std::unique_ptr<CSynthMemory> memory;
    Images before;
};

// The image a paste may have written into voice n of the category, or null.
const char* Expected(const QByteArray& bytes, int voice, int n, int size)
{
    const int first = uint8_t(bytes.at(2));
    const int index = n - voice;
    if (index < 0 || index > uint8_t(bytes.at(3)) - first)
        return nullptr;
    return bytes.constData() + CSynthMemory::kVoiceClipHeader + qsizetype(index) * size;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup s;
    CPrmCtrl* map = s.memory->VoiceMap();
    if (!map || size < 2)
        return 0;
    const int category = data[0] % map->GetCategoryCount();
    const int voice = int(data[1]) + kLowestVoice;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), int(size - 2));
    const bool pasted = s.memory->PasteVoices(category, voice, bytes);

    // Compared in place: a copy of every stored voice per input would slow the run tenfold.
    for (int c = 0; c < map->GetCategoryCount(); ++c) {
        const int imageSize = map->GetCategoryRecord(c)->imageSize;
        for (int n = 0; n < int(s.before[size_t(c)].size()); ++n) {
            int stored = 0;
            const uint8_t* image = map->GetVoiceImage(c, n, &stored);
            Check(image && stored == imageSize);
            const QByteArray now = QByteArray::fromRawData(reinterpret_cast<const char*>(image), stored);
            const char* written = pasted && c == category ? Expected(bytes, voice, n, imageSize) : nullptr;
            Check(written ? now == QByteArray::fromRawData(written, imageSize) : now == s.before[size_t(c)][size_t(n)]);
        }
    }
    if (pasted) {
        for (int n = 0; n < int(s.before[size_t(category)].size()); ++n)
            s.before[size_t(category)][size_t(n)] = Stored(*map, category, n);
    }
    return 0;
}
