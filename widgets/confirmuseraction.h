#pragma once
// Asked before a user's choice in a popup selector is applied.
class CPopup;

namespace NS_Utilities {

class IConfirmUserAction {
public:
    // 0 lets the change from oldIndex to newIndex (positions in the given text) happen.
    virtual int confirmAction(CPopup* popup, int oldIndex, int newIndex) = 0;

protected:
    ~IConfirmUserAction() = default;
};

} // namespace NS_Utilities
