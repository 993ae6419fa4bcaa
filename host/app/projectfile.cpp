/*
 * Stores the editor's state behind a header of tag, version and length, and finds a free name for
 * edits that must not go into the project itself. The reader checks the whole header against the
 * file's size before it makes room for the state. The writer builds a temporary file that replaces
 * the old one only when complete.
 */
#include "host/app/projectfile.h"

#include "host/hoststate.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr char Tag[4] = {'T', 'R', 'H', 'P'};
constexpr quint32 Version = 1;
// A state of 100 bytes makes a file of 112.
constexpr qint64 HeaderSize = 4 + 4 + 4; // tag, version, state length

} // namespace

bool readProjectFile(const QString& path, QByteArray* state, QString* error)
{
    // Cleared first and again after a short read, so the state is empty whenever false is
    // returned.
    state->clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open the project file %1: %2").arg(path, file.errorString());
        return false;
    }
    const qint64 size = file.size();
    QDataStream stream(&file);
    // Fixed here and in the writer alike, so the encoding does not depend on the Qt version in
    // use.
    stream.setVersion(QDataStream::Qt_3_3);
    char tag[4] = {};
    quint32 version = 0;
    quint32 length = 0;
    if (size < HeaderSize || stream.readRawData(tag, 4) != 4 || memcmp(tag, Tag, 4) != 0) {
        *error = QStringLiteral("%1 is not a terla-host project file.").arg(path);
        return false;
    }
    stream >> version >> length;
    if (version != Version) {
        *error = QStringLiteral("%1 is a project file of another version (%2).").arg(path).arg(version);
        return false;
    }
    // The length must match exactly: 100 in a file of 110 bytes is refused, as only 98 follow the
    // header, and so are extra bytes at the end. The limit keeps a bad length from causing a huge
    // allocation.
    if (length > HostStateLimit || qint64(length) != size - HeaderSize) {
        *error = QStringLiteral("The project file %1 is damaged: its state does not fit the file.").arg(path);
        return false;
    }
    state->resize(int(length));
    if (stream.readRawData(state->data(), int(length)) != int(length)) {
        state->clear();
        *error = QStringLiteral("Cannot read the project file %1.").arg(path);
        return false;
    }
    return true;
}

bool writeProjectFile(const QString& path, const QByteArray& state, QString* error)
{
    // The reader has the same limit, so a state refused there for its size is not written in the
    // first place.
    if (uint64_t(state.size()) > HostStateLimit) {
        *error = QStringLiteral("The editor's state is too large for a project file.");
        return false;
    }
    // A folder that cannot be made shows up as a failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot write the project file %1: %2").arg(path, file.errorString());
        return false;
    }
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_3_3);
    stream.writeRawData(Tag, 4);
    stream << Version << quint32(state.size());
    stream.writeRawData(state.constData(), int(state.size()));
    // After a stream error commit() is not reached, and the temporary file is discarded when the
    // QSaveFile goes.
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        *error = QStringLiteral("Cannot write the project file %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString editedProjectFile(const QString& path)
{
    // For "song.v2.trk" the names tried are "song.v2-edited.trk", then "song.v2-edited-2.trk", up
    // to "song.v2-edited-1000.trk". The name is only found free, not reserved.
    constexpr int Tries = 1000;
    const QFileInfo project(path);
    const QString suffix = project.suffix().isEmpty() ? QString() : QStringLiteral(".") + project.suffix();
    const QString base = project.dir().filePath(project.completeBaseName() + QStringLiteral("-edited"));
    for (int n = 1; n <= Tries; ++n) {
        const QString candidate = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}
