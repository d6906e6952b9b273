#include "platform/core/stringtable.h"

namespace plat {

namespace {

// A string arrives in a buffer of 254 characters, terminator included.
constexpr int kMaxLoadedChars = 253;

} // namespace

QString LoadTableString(std::span<const StringEntry> table, int id)
{
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const StringEntry& e, int key) { return e.id < key; });
    if (it == table.end() || it->id != id)
        return QString();
    return QString::fromLatin1(it->text).left(kMaxLoadedChars);
}

} // namespace plat
