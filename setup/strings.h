#pragma once

#include <QString>

namespace setup {

// The setup program's string table: the text of id, as the form texts (by tag and base)
// and the program's own messages load it; an id that the table does not hold gives "".
QString LoadStr(int id);

} // namespace setup
