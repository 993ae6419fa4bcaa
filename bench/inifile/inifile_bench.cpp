// Parsing the shipped definition folder and looking up every key of it, with our
// reader and with QSettings reading the same files as INI.
#include "console/definitions/inifiledata.h"
#include "console/definitions/inifilejob.h"
#include "console/definitions/libraryfolder.h"

#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct Key {
    QByteArray section;  // as the reader keys it: "[Name]"
    QByteArray key;
    QByteArray sectionName;  // for the job
    QString settingsKey;     // "Name/key"
};

struct DefinitionFile {
    QString path;
    std::vector<Key> keys;
};

// The keys of the first copy of every section, first occurrences only: what a loader asks for.
std::vector<Key> KeysOf(const CIniFileData& data)
{
    std::vector<Key> keys;
    for (const auto& entry : data.entries) {
        const QByteArray& full = entry.first;
        const int close = int(full.indexOf(']'));
        if (!full.startsWith('[') || close < 0 || close + 1 >= full.size() || full.at(close + 1) == '[')
            continue;
        Key key;
        key.section = full.left(close + 1);
        key.key = full.mid(close + 1);
        key.sectionName = full.mid(1, close - 1);
        key.settingsKey = QString::fromLatin1(key.sectionName + '/' + key.key);
        keys.push_back(std::move(key));
    }
    return keys;
}

const std::vector<DefinitionFile>& ShippedFiles()
{
    static const std::vector<DefinitionFile> files = [] {
        std::vector<DefinitionFile> found;
        QDirIterator it(DataFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            DefinitionFile file;
            file.path = it.next();
            CIniFileData data;
            ParseIniFile(file.path, &data);
            file.keys = KeysOf(data);
            found.push_back(std::move(file));
        }
        return found;
    }();
    return files;
}

int64_t KeyCount()
{
    int64_t count = 0;
    for (const DefinitionFile& file : ShippedFiles())
        count += int64_t(file.keys.size());
    return count;
}

void ParseAndLookUpWithOurReader(benchmark::State& state)
{
    const auto& files = ShippedFiles();
    for (auto _ : state) {
        for (const DefinitionFile& file : files) {
            CIniFileData data;
            ParseIniFile(file.path, &data);
            for (const Key& key : file.keys)
                benchmark::DoNotOptimize(FindKey(data, key.section, key.key, -1));
        }
    }
    state.counters["keys"] = double(KeyCount());
}
BENCHMARK(ParseAndLookUpWithOurReader)->Unit(benchmark::kMicrosecond);

// QSettings keeps parsed files in a cache of its own and re-reads a file only when it
// changed, so every round reads fresh copies.
void ParseAndLookUpWithQSettings(benchmark::State& state)
{
    const auto& files = ShippedFiles();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copies;
        std::vector<QString> paths;
        for (size_t i = 0; i < files.size(); ++i) {
            paths.push_back(copies.filePath(QString::number(i) + QStringLiteral(".ini")));
            QFile::copy(files[i].path, paths.back());
        }
        state.ResumeTiming();
        for (size_t i = 0; i < files.size(); ++i) {
            QSettings settings(paths[i], QSettings::IniFormat);
            for (const Key& key : files[i].keys)
                benchmark::DoNotOptimize(settings.value(key.settingsKey));
        }
    }
    state.counters["keys"] = double(KeyCount());
}
BENCHMARK(ParseAndLookUpWithQSettings)->Unit(benchmark::kMicrosecond);

// What loaders do after the first parse: jobs on cached files, a section selected
// once for the keys read from it.
void LookUpThroughCachedJobs(benchmark::State& state)
{
    const auto& files = ShippedFiles();
    char value[512];
    for (auto _ : state) {
        for (const DefinitionFile& file : files) {
            CIniFileJob job(file.path);
            const QByteArray* selected = nullptr;
            for (const Key& key : file.keys) {
                if (!selected || *selected != key.sectionName) {
                    job.SelectSection(key.sectionName.constData());
                    selected = &key.sectionName;
                }
                benchmark::DoNotOptimize(job.GetString(key.key.constData(), value));
            }
        }
    }
    state.counters["keys"] = double(KeyCount());
}
BENCHMARK(LookUpThroughCachedJobs)->Unit(benchmark::kMicrosecond);

void LookUpThroughOneQSettings(benchmark::State& state)
{
    const auto& files = ShippedFiles();
    std::vector<std::unique_ptr<QSettings>> settings;
    for (const DefinitionFile& file : files)
        settings.push_back(std::make_unique<QSettings>(file.path, QSettings::IniFormat));
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); ++i) {
            for (const Key& key : files[i].keys)
                benchmark::DoNotOptimize(settings[i]->value(key.settingsKey));
        }
    }
    state.counters["keys"] = double(KeyCount());
}
BENCHMARK(LookUpThroughOneQSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
