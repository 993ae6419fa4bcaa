#pragma once
// What the voice memory needs of the parameter map that owns it.
#include <QByteArray>

class IVceMemOwner {
public:
    // The map's current voice: -1 when there is none; otherwise `position` is the voice
    // category whose image is the edit voice.
    virtual int GetCurrentVoice(int* category, int* position, int* number) = 0;
    // The packed data of every plug-in board, carried behind the edit voice image.
    virtual int BoardDataSize() const = 0;
    virtual bool PackBoardData(QByteArray* data) = 0;
    virtual bool UnpackBoardData(const QByteArray& data) = 0;
    // No board current, so that writing the edit blocks reaches the map's own blocks.
    virtual void DeselectBoard() = 0;

protected:
    ~IVceMemOwner() = default;
};
