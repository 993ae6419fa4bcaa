/*
 * Gives the voice data interface its single out-of-line destructor body.
 */
#include "utilities/iterlavoicedata.h"

ITerlaVoiceData::~ITerlaVoiceData() = default;
