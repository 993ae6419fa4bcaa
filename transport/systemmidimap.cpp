#include "transport/systemmidimap.h"

TSystemMIDIMap::TSystemMIDIMap() = default;
TSystemMIDIMap::TSystemMIDIMap(const TSystemMIDIMap& other) = default;
TSystemMIDIMap& TSystemMIDIMap::operator=(const TSystemMIDIMap& other) = default;
TSystemMIDIMap::~TSystemMIDIMap() = default;
