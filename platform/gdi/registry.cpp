/*
 * Keeps bitmap makers in one table under upper-cased names; the first load runs the maker and
 * later loads reuse its picture.
 */
#include "platform/gdi/registry.h"

#include <QHash>

namespace plat {

namespace {

struct Entry
{
    BitmapMaker make;
    Bitmap made;
    bool isMade = false;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> table;
    return table;
}

QString key(const QString& name)
{
    return name.toUpper();
}

} // namespace

void RegisterBitmap(const QString& name, BitmapMaker make)
{
    // Starts with isMade false, so replacing an entry also drops the picture already made for it.
    entries().insert(key(name), Entry{std::move(make), Bitmap(), false});
}

bool HasBitmap(const QString& name)
{
    return entries().contains(key(name));
}

Bitmap LoadBitmap(const QString& name)
{
    auto it = entries().find(key(name));
    if (it == entries().end())
        return Bitmap();
    if (!it->isMade) {
        it->made = it->make ? it->make() : Bitmap();
        // Set for an empty result as well, so a maker runs only once.
        it->isMade = true;
    }
    return it->made;
}

} // namespace plat
