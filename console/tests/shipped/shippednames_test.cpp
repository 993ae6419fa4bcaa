// Every row of the mix name registry names a real parameter of the shipped multi map.
#include "console/map/mixnametables.h"
#include "console/map/prmctrl.h"
#include "console/map/voicenametables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShippedNames, EveryRegistryRowAddressesAParameterOfTheMultiMap)
{
    CPrmCtrl multi;
    ASSERT_TRUE(multi.OpenDefinition(CPrmCtrl::kMultiMode));
    const MixNameRegistry registry = BuildMixNameRegistry();
    int checked = 0;
    for (const auto& [block, rows] : registry) {
        for (const NameRegistryRow* row = rows; row->name; ++row) {
            // A code up to 255 takes its instance from the named address: the part blocks
            // every part and the plug-in parts, master volume (the system block) only 00.
            std::vector<int> instances;
            if (row->code > 0xFF)
                instances = {row->code & 0xFF};
            else if (row->code == 0)
                instances = {0x00};
            else
                instances = {0x00, 0x05, 0x0F, 0x60, 0x61};
            const int element = row->code > 0xFF ? row->code >> 8 : row->code;
            for (int instance : instances) {
                uint8_t address[3] = {uint8_t(element), uint8_t(instance), row->parameter};
                if (element == 1)
                    continue;  // mute, solo and assign live in the facade only
                if (element == 2) {
                    // A switch bit is a bit of the part's receive switch bytes.
                    address[0] = CPrmCtrl::kPartElement;
                    address[2] = uint8_t(CPrmCtrl::kSwitchFirst + row->parameter / 8);
                }
                EXPECT_TRUE(multi.IsValidParam(0, address))
                    << block << "/" << row->name << " at " << QByteArray(reinterpret_cast<char*>(address), 3).toHex().constData();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// Instances a voice block row is used with: the named or the layer's one.
std::vector<int> VoiceInstances(uint16_t code)
{
    if (code > 0xFF)
        return {code & 0xFF};
    if (code == 0x44)
        return {0, 1, 2, 3};
    return {0x18, 0x3C, 0x60};  // drum keys C0, C3, C6
}

TEST(ShippedNames, EveryVoiceRegistryRowAddressesAParameterOfBothMaps)
{
    CPrmCtrl multi;
    ASSERT_TRUE(multi.OpenDefinition(CPrmCtrl::kMultiMode));
    CPrmCtrl voice;
    ASSERT_TRUE(voice.OpenDefinition(CPrmCtrl::kVoiceMode));
    const MixNameRegistry registry = BuildVoiceNameRegistry();
    for (const auto& [block, rows] : registry) {
        for (const NameRegistryRow* row = rows; row->name; ++row) {
            const int element = row->code > 0xFF ? row->code >> 8 : row->code;
            for (int instance : VoiceInstances(row->code)) {
                const uint8_t address[3] = {uint8_t(element), uint8_t(instance), row->parameter};
                EXPECT_TRUE(multi.IsValidParam(0, address)) << block << "/" << row->name << " " << instance;
                EXPECT_TRUE(voice.IsValidParam(0, address)) << block << "/" << row->name << " " << instance;
            }
        }
    }
}

}  // namespace
