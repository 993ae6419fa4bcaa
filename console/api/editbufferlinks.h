#pragma once
// The initial-data links of the voice edit buffer, applied again after its contents
// changed: on the voice map, which holds the voices, and on the multi map, whose copy of
// the edit blocks the views show.
class CSynthMemory;

// Every link of both maps, with the values the blocks now hold.
void ApplyEditBufferLinks(CSynthMemory& facade);
// The links of the four normal elements' and the drum key's wave banks.
void ApplyWaveBankLinks(CSynthMemory& facade, int drumKeyNote);
