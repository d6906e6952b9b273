#pragma once

#include "platform/gdi/bitmap.h"

#include <QString>

#include <functional>

// The program's bitmap resources: each is registered once by name with the code that
// draws it, drawn the first time it is loaded, and found without regard to case.
namespace plat {

using BitmapMaker = std::function<Bitmap()>;

// A second registration of a name replaces the first.
void RegisterBitmap(const QString& name, BitmapMaker make);
bool HasBitmap(const QString& name);
// A copy of the named bitmap; an empty bitmap when no such name is registered.
Bitmap LoadBitmap(const QString& name);

} // namespace plat
