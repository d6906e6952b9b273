// lz_copy_helper <source> <destination> <limit>: copies the DOS path source to the DOS
// path destination with LZCopy under RLIMIT_FSIZE = limit bytes, with SIGXFSZ ignored so
// that a write past the limit fails as on a full disk; prints LZCopy's result.
#include "platform/lz/lzexpand.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return 2;
    const int16_t source = plat::LZOpenFile(QString::fromLocal8Bit(argv[1]), plat::OF_READ);
    const int16_t destination = plat::LZOpenFile(QString::fromLocal8Bit(argv[2]), plat::OF_CREATE | plat::OF_WRITE);
    const long long result = plat::LZCopy(source, destination);
    plat::LZClose(destination);
    plat::LZClose(source);
    std::printf("%lld\n", result);
    return 0;
}
