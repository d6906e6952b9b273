#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <span>

// A program's string table, compiled in: each program keeps one array of these entries,
// sorted by id, and loads its texts through LoadTableString.
namespace plat {

struct StringEntry
{
    uint16_t id;
    const char* text; // Latin-1, as the resource compiler stored it
};

// For a static_assert beside the table: the binary search needs strictly ascending ids.
constexpr bool IsStrictlyAscending(std::span<const StringEntry> table)
{
    return std::is_sorted(table.begin(), table.end(),
                          [](const StringEntry& a, const StringEntry& b) { return a.id <= b.id; });
}

// The text of id as the system's LoadString gives it (into a buffer of 254 characters,
// so at most 253 arrive); an id that the table does not hold gives the empty text.
QString LoadTableString(std::span<const StringEntry> table, int id);

} // namespace plat
