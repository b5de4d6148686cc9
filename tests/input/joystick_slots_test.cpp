/*
 * Checks the table that gives joystick devices fixed slots. Sync takes the complete list of ids
 * now present, reports freed slots through its first callback and newly placed devices, with their
 * index in that list, through the second. Device and Serial then show who holds a slot and whether
 * it is still the same occupant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/plat_joystick.h"

namespace {

// The slot of every device after each change of the plugged-in set; -1 free.
TEST(JoystickSlots, PadsKeepTheirSlotsAndNewOnesTakeTheLowestFree) {
    // The steps build on each other: all run in sequence on one table, so their order matters.
    const struct {
        const char* what;
        std::vector<int32_t> present;  // device ids, in the system's order
        std::vector<int32_t> slots;    // slots 0.. afterwards
        std::string events;            // f<slot> freed, p<slot>:<index> placed
    } steps[] = {
        {"two pads at start", {7, 3}, {7, 3, -1}, "p0:0 p1:1 "},
        {"the first one out", {3}, {-1, 3, -1}, "f0 "},
        {"a new one in", {3, 9}, {9, 3, -1}, "p0:1 "},
        {"the same set again", {9, 3}, {9, 3, -1}, ""},
        {"the first one back under a new id", {3, 9, 8}, {9, 3, 8}, "p2:2 "},
        {"an id the system could not give", {-1, 3, 9, 8}, {9, 3, 8}, ""},
        {"all out", {}, {-1, -1, -1}, "f0 f1 f2 "},
    };
    plat::JoystickSlotTable table;
    // Serial seen for device 3 in slot 1; 0 means not read yet, as an occupied slot has a nonzero
    // serial.
    uint32_t serialOfSlot1 = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        std::string events;
        table.Sync(
            step.present.data(), static_cast<int>(step.present.size()),
            [&](int slot) { events += "f" + std::to_string(slot) + " "; },
            [&](int slot, int index) {
                events += "p" + std::to_string(slot) + ":" + std::to_string(index) + " ";
            });
        EXPECT_EQ(events, step.events);
        for (size_t s = 0; s < step.slots.size(); ++s) EXPECT_EQ(table.Device(int(s)), step.slots[s]) << s;
        if (table.Device(1) == 3) {
            if (serialOfSlot1 != 0) {
                EXPECT_EQ(table.Serial(1), serialOfSlot1) << "the pad stayed";
            }
            serialOfSlot1 = table.Serial(1);
        }
    }
    // The last step unplugged everything, and a free slot reports serial 0.
    for (int s = 0; s < plat::kJoystickSlots; ++s) EXPECT_EQ(table.Serial(s), 0u);
}

TEST(JoystickSlots, AnotherPadInAFreedSlotHasANewSerial) {
    plat::JoystickSlotTable table;
    auto sync = [&](std::vector<int32_t> ids) {
        table.Sync(
            ids.data(), static_cast<int>(ids.size()), [](int) {}, [](int, int) {});
    };
    sync({1});
    uint32_t first = table.Serial(0);
    EXPECT_NE(first, 0u);
    // The serial must change although the slot number is the same, so a holder of the old one can
    // tell that the pad was replaced.
    sync({});
    sync({2});
    EXPECT_NE(table.Serial(0), first);
    EXPECT_NE(table.Serial(0), 0u);
}

TEST(JoystickSlots, PadsBeyondTheSlotsWaitForOneToFree) {
    plat::JoystickSlotTable table;
    std::vector<int32_t> ids;
    // The bound is inclusive, giving one id more than there are slots; the last, 100 +
    // kJoystickSlots, has to wait.
    for (int i = 0; i <= plat::kJoystickSlots; ++i) ids.push_back(100 + i);
    int placed = 0;
    table.Sync(
        ids.data(), static_cast<int>(ids.size()), [](int) {}, [&](int, int) { ++placed; });
    EXPECT_EQ(placed, plat::kJoystickSlots);
    // Pads were placed in list order, so index 4 is the pad in slot 4. One Sync both frees that
    // slot and gives it to the waiting pad.
    ids.erase(ids.begin() + 4);
    table.Sync(
        ids.data(), static_cast<int>(ids.size()), [](int) {}, [](int, int) {});
    EXPECT_EQ(table.Device(4), 100 + plat::kJoystickSlots);
}

}  // namespace
