#pragma once

#include <QString>

namespace radio {

// The radio program's string table: the text of id, as the form texts and the program's
// own messages load it; an id that the table does not hold gives the empty text.
QString LoadStr(int id);

} // namespace radio
