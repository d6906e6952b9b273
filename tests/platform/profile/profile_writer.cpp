// profile_writer <file> loop <count>: rewrites the keys k000 .. k<count-1> of [Keys] again
//     and again with the value pass<n>, printing "writing" after the first pass, until killed.
// profile_writer <file> keys <prefix> <count>: writes <prefix>0 .. <prefix><count-1> once
//     each; exit code 1 when a write fails.
#include "platform/profile/privateprofile.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString section = QStringLiteral("Keys");
    if (std::strcmp(argv[2], "loop") == 0) {
        const int count = std::atoi(argv[3]);
        for (long pass = 0;; ++pass) {
            for (int i = 0; i < count; ++i) {
                const QString key = QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0'));
                static_cast<void>(plat::WritePrivateProfileString(section, key, QStringLiteral("pass%1").arg(pass), file));
            }
            if (pass == 0) {
                std::puts("writing");
                std::fflush(stdout);
            }
        }
    }
    if (std::strcmp(argv[2], "keys") == 0 && argc == 5) {
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            if (!plat::WritePrivateProfileString(section, prefix + QString::number(i), QString::number(i), file))
                return 1;
        }
        return 0;
    }
    return 2;
}
