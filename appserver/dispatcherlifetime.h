#pragma once
// Creation and removal of the marshalling dispatcher, on the application's thread.
class TMarshallEvent;

// Creates the dispatcher when there is none, on the application's thread, and has it
// deleted when the application is destroyed.
void createDispatcher();
// Posts under the dispatcher lock, so the dispatcher cannot vanish in between.
bool postToDispatcher(TMarshallEvent* event);
