// lz_copy_helper <source> <destination> <limit>: copies the DOS path source to the DOS
// path destination with LZCopy under RLIMIT_FSIZE = limit bytes, with SIGXFSZ ignored so
// that a write past the limit fails as on a full disk; prints LZCopy's result.
#include "platform/lz/lzexpand.h"

#include "processes.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    if (!LimitFileSize(std::strtoull(argv[3], nullptr, 10)))
        return 2;
    const int16_t source = plat::LZOpenFile(QString::fromLocal8Bit(argv[1]), plat::OF_READ);
    const int16_t destination = plat::LZOpenFile(QString::fromLocal8Bit(argv[2]), plat::OF_CREATE | plat::OF_WRITE);
    const long long result = plat::LZCopy(source, destination);
    plat::LZClose(destination);
    plat::LZClose(source);
    std::printf("%lld\n", result);
    return 0;
}
