#pragma once

#include <QByteArrayView>
#include <QString>

namespace plat {

// Text from a file whose encoding nobody wrote down (an INI file, a log, a product's
// text file): UTF-8 when the bytes are valid UTF-8, else Latin-1, which takes any byte.
QString DecodeText(QByteArrayView bytes);

} // namespace plat
