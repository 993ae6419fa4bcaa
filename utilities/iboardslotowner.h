#pragma once
// Who takes objects from the plug-in board slots: it releases the objects of other models.

class QObject;

class IBoardSlotOwner {
public:
    virtual void ReleaseBoardObject(QObject* object) = 0;

protected:
    ~IBoardSlotOwner() = default;
};
