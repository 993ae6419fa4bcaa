#pragma once
// Naming the host's default ports in the editor's settings, so that a new project reaches
// a device (the simulated rack when the machine has no MIDI ports).
class HostPorts;

// Writes "InGuid" and "OutGuid" with the GUIDs of the default input and output ports, and
// "InRGuid" and "OutRGuid" with those of the default surface ports, where the key is absent
// or empty; a key that holds a value is left as it is.
void writeDefaultPortKeys(const HostPorts& ports);
