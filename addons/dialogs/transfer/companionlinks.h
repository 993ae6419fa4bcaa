#pragma once
// The connections between a transfer dialog and the memory API's companion, made for the
// time the dialog runs and undone after it; they keep the memory API they were made on,
// so a dialog that goes while connected undoes them in its destructor.
#include <QObject>

#include <initializer_list>
#include <vector>

class IMemAPI;

struct CompanionLink {
    enum Direction { ToCompanion, FromCompanion };
    Direction direction;
    // Qt's coded signatures: "2signal(int)" and "1slot(int)".
    const char* signal;
    const char* slot;
};

class CompanionLinks {
public:
    CompanionLinks() = default;
    CompanionLinks(const CompanionLinks&) = delete;
    CompanionLinks& operator=(const CompanionLinks&) = delete;
    ~CompanionLinks() { undo(); }

    // Connects each link that the companion offers; links already made are undone first.
    void make(IMemAPI* api, QObject* dialog, std::initializer_list<CompanionLink> links);
    void undo();
    bool made() const { return api_ != nullptr; }
    // The memory API the links were made on; null when none are made.
    IMemAPI* api() const { return api_; }
    // True while the editor shuts down (the memory API was marked as closing).
    bool closingDown() const;

private:
    IMemAPI* api_ = nullptr;
    QObject* dialog_ = nullptr;
    std::vector<CompanionLink> links_;
};
