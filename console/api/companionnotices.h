#pragma once
// What the companion's file and library commands show the user: the wait cursor while
// they work and the editor's information box when they fail.

namespace companion {

// The wait cursor for the life of the object, where there is a screen to show it on.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const bool shown_;
};

// An information box captioned "TERLA-RACK Editor", through the dialog seam.
void ShowError(const char* text);

}  // namespace companion
