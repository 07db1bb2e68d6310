/*
 * Reads the staff list once into a hash table in memory, in which later look-ups by TIN need no
 * seek.
 */
#include "storage/staffbytin.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace talver {

bool StaffByTin::pays(std::uint32_t lookUps, const dbf::Table& staff) {
    // A list of 300 people needs 1000 look-ups, one of 5000 needs 5000.
    return staff.recordCount() > 0 && lookUps >= std::max<std::uint32_t>(staff.recordCount(), 1000);
}

// The slots are a power of two and at most two thirds full, so probing always meets a free one.
// 300 people give 450, rounded up to 512 slots; the shift of 55 leaves the hash's top 9 bits, 0 to
// 511.
StaffByTin::StaffByTin(dbf::Table& staff, int tin, int tabn, int surname)
    : slots_(std::bit_ceil(std::max<std::size_t>(std::size_t(staff.recordCount()) * 3 / 2, 16))),
      shift_(64 - std::bit_width(slots_.size() - 1)) {
    if (staff.field(tin).width < int(kTin)) return;
    fields_.reserve(std::size_t(staff.recordCount()) * kFields);
    const std::uint32_t was = staff.recNo();
    for (staff.goTop(); !staff.eof(); staff.skip())
        add(staff.rawField(tin).data(), staff.rawField(tabn), staff.rawField(surname));
    staff.go(was);
}

void StaffByTin::add(const char* tin, std::string_view tabn, std::string_view name) {
    Slot& slot = slots_[slotOf(tin)];
    // Taken means the same number is already there: the first person stays.
    if (slot.person) return;
    std::memcpy(&slot.head, tin, 8);
    std::memcpy(&slot.tail, tin + 8, 2);
    const std::size_t at = fields_.size();
    // Filled with blanks first, which pads values shorter than their place.
    fields_.resize(at + kFields, ' ');
    std::memcpy(fields_.data() + at, tabn.data(), std::min(tabn.size(), kTabn));
    std::memcpy(fields_.data() + at + kTabn, name.data(), std::min(name.size(), kName));
    // Counted from 1, as 0 marks a free slot: the third person starts at 72, and 72 / 36 + 1 = 3.
    slot.person = std::uint32_t(at / kFields + 1);
}

} // namespace talver
