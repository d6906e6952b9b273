#pragma once

// Registers every picture the programs draw themselves ("LED", "DIGIT", "LR", "sLR" and
// the others) in the bitmap registry by name. Called once at start, before any control
// that loads a picture is created.
namespace art {

void RegisterPictures();

} // namespace art
