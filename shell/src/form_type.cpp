// Entry lists and the enumeration upper-bound rule.
#include <algorithm>

#include "shell/form/type.h"

namespace dd::form {

EnumItem::EnumItem(Condition condition, std::vector<EnumItem> items)
    : description_(""), condition_(std::move(condition)), items_(std::move(items)) {}

EnumItem EnumItem::block(Condition condition, std::vector<EnumItem> items) {
    return EnumItem(std::move(condition), std::move(items));
}

// Makes one entry per value in every inclusive range, each with its own copy of the table text.
// For example, the range {2, 4} yields values 2, 3 and 4. A range whose first value is above its
// last yields nothing.
Entries copiedEntries(const char* table, std::initializer_list<ValueRange> values) {
    Entries entries;
    for (const auto& range : values) {
        for (int32_t v = range.first; v <= range.last; ++v) entries.emplace_back(v, copyOf(table));
    }
    return entries;
}

// Sums each block's bound with the largest plain value after the last block. A value before a
// block is dropped when that block resets tail. For example, {1, 3, block{2, 5}, 4} gives 5 from
// the block and tail 4, so the result is 9. A plain list returns its largest value, floored at 0,
// and an empty list returns 0.
int32_t upperBound(const Entries& entries) {
    int32_t blocks = 0;
    int32_t tail = 0;  // largest unconditional value since the last block
    for (const auto& item : entries) {
        if (item.isBlock()) {
            blocks += upperBound(item.items());
            tail = 0;
        } else {
            tail = std::max(tail, item.value());
        }
    }
    return blocks + tail;
}

}  // namespace dd::form
