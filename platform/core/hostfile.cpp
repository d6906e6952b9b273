#include "platform/core/hostfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kMaxLinkHops = 32;

} // namespace

int OpenRegularFile(const QString& path, int flags, LinkRule links, int& error, mode_t createMode)
{
    error = 0;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        error = ENOENT;
        return -1;
    }
    // O_NONBLOCK: opening a FIFO waits for its other end, a device may wait for carrier.
    int openFlags = flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == LinkRule::Refuse)
        openFlags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(name.constData(), openFlags, createMode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

QString FileErrorText(int error)
{
    if (error == kNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString FollowLinks(const QString& path)
{
    QString at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!QFileInfo(at).isSymLink())
            return at;
        const QString target = QFile::symLinkTarget(at);
        if (target.isEmpty())
            return {};
        at = QDir::cleanPath(target);
    }
    return {};
}

mode_t NewFileMode()
{
    // umask can only be read by setting it; the lock keeps two readers from seeing each
    // other's 0.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace plat
