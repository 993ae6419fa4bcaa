#pragma once
// IStream::CopyTo for any stream, built on Read and Write (internal to the library).
#include "platform/stream.h"

// Reads up to size bytes from source at its position and writes them to target. The
// source moves on by what was read; a write error of the target is the result.
HRESULT CopyStream(IStream* source, IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written);
