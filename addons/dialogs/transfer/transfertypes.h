#pragma once
// What a bulk dialog offers to receive or transmit: the memory API's value texts of one
// kind for the values 0, 1, 2, ... up to the first empty text.
#include <QStringList>

class IMemAPI;
class QComboBox;

namespace TransferTypes {

// The value-text kinds of the receive and the transmit choices.
inline constexpr int ReceiveKind = 3;
inline constexpr int TransmitKind = 4;
// No list is longer than this, whatever the memory API answers.
inline constexpr int MaxCount = 90;

QStringList texts(IMemAPI* api, int kind);
// Replaces the combo's items with the texts and selects the first.
void offer(QComboBox* combo, IMemAPI* api, int kind);

} // namespace TransferTypes
