// filecopy_helper <source> <destination> <limit>: copies the DOS path source to the DOS
// path destination with the setup's CopyFileLZ under RLIMIT_FSIZE = limit bytes, with
// SIGXFSZ ignored so that a write past the limit fails as on a full disk; prints "copied"
// or the error's message.
#include "setup/filecopy.h"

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
    try {
        setup::CopyFileLZ(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        std::printf("copied\n");
    } catch (const plat::EInOutError& e) {
        std::printf("%s\n", e.what());
    }
    return 0;
}
