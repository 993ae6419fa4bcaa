// The preset file: the stored voices of every preset category.
#include "console/voices/vcemem.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

bool CVceMem::SavePresets(QIODevice* device) const
{
    QDataStream stream(device);
    stream.setVersion(QDataStream::Qt_3_3);
    for (int cat = 0; cat < CategoryCount(); ++cat) {
        const VCEMEM_INFO& info = m_categories[size_t(cat)];
        if (!info.presetVoice)
            continue;
        stream << qint32(cat) << qint32(info.imageSize) << qint8(info.voiceNum);
        for (const QByteArray& image : info.images) {
            stream << quint32(image.size());
            stream.writeRawData(image.constData(), int(image.size()));
        }
    }
    return stream.status() == QDataStream::Ok;
}

// Each voice is taken as soon as it is read whole: a file that stops matching part-way
// keeps the voices read before the mismatch.
bool CVceMem::LoadPresets(QIODevice* device)
{
    QDataStream stream(device);
    stream.setVersion(QDataStream::Qt_3_3);
    for (int cat = 0; cat < CategoryCount(); ++cat) {
        VCEMEM_INFO& info = m_categories[size_t(cat)];
        if (!info.presetVoice)
            continue;
        qint32 index = 0;
        qint32 imageSize = 0;
        qint8 voiceNum = 0;
        stream >> index >> imageSize >> voiceNum;
        // The count is one byte; 128 voices and more compare as unsigned.
        if (stream.status() != QDataStream::Ok || index != cat || imageSize != info.imageSize
            || quint8(voiceNum) != info.voiceNum)
            return false;
        for (QByteArray& image : info.images) {
            quint32 count = 0;
            stream >> count;
            if (stream.status() != QDataStream::Ok || count != quint32(info.imageSize))
                return false;
            QByteArray voice(info.imageSize, '\0');
            if (stream.readRawData(voice.data(), info.imageSize) != info.imageSize)
                return false;
            image = voice;
        }
    }
    return true;
}

bool CVceMem::SavePresetFile(const QString& path) const
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) fails the stream instead of
    // committing a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (SavePresets(&file))
        return file.commit();
    file.cancelWriting();
    return false;
}

bool CVceMem::LoadPresetFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && LoadPresets(&file);
}
