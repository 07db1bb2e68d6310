// The staff list's TABN and surname by TIN, read once for a walk that looks up many records.
#pragma once

#include "dbf/table.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace talver {

// An open-addressed table of the numbers, sixteen bytes a slot so that a look-up, found or not,
// mostly reads one line of memory; each person's bytes lie apart, read only when found.
// Building it takes no allocation per person.
class StaffByTin {
public:
    static constexpr std::size_t kTin = 10, kTabn = 6, kName = 30, kFields = kTabn + kName;

    // Whether a walk of `lookUps` look-ups in `staff` costs less through this table than through
    // a seek each: from as many look-ups as the list has people (and a thousand) on.
    static bool pays(std::uint32_t lookUps, const dbf::Table& staff);

    // The people of `staff` as its current order, by TIN, shows them, each under the first kTin
    // bytes of the number (none from a narrower field); the first person of a number stays, as
    // a seek finds it. `tin`, `tabn` and `surname` are the list's field indexes. The cursor goes
    // back to its record.
    StaffByTin(dbf::Table& staff, int tin, int tabn, int surname);

    // kTabn bytes of TABN followed by kName of the name; nullptr when the number is not there.
    // `tin` has kTin bytes.
    const char* find(const char* tin) const {
        const Slot& slot = slots_[slotOf(tin)];
        return slot.person ? fields_.data() + std::size_t(slot.person - 1) * kFields : nullptr;
    }

private:
    struct Slot {
        std::uint64_t head = 0;   // the number's first eight bytes
        std::uint16_t tail = 0;   // and its last two
        std::uint32_t person = 0; // 1 + the person's place in fields_; 0: the slot is free
    };
    // `tin` has kTin bytes; the others are cut or padded with blanks.
    void add(const char* tin, std::string_view tabn, std::string_view name);
    // The slot of the number, or the free one where it would go (the table is never full).
    std::size_t slotOf(const char* tin) const {
        std::uint64_t head = 0;
        std::uint16_t tail = 0;
        std::memcpy(&head, tin, 8);
        std::memcpy(&tail, tin + 8, 2);
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = std::size_t(
            ((head ^ (tail * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[at].person && (slots_[at].head != head || slots_[at].tail != tail))
            at = (at + 1) & mask;
        return at;
    }

    std::vector<Slot> slots_;
    int shift_;
    std::vector<char> fields_; // kFields bytes a person
};

} // namespace talver
