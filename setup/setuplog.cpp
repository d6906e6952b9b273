#include "setup/setuplog.h"

#include "platform/core/exceptions.h"
#include "platform/core/fdio.h"
#include "platform/core/textcodec.h"
#include "platform/dos/drives.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

const QString kLogFile = QStringLiteral("c:\\radio.log");

namespace {

// A huge or endless file cannot fill the memory; a report shows what fits on screens.
constexpr qint64 kMaxShownBytes = 1024 * 1024;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens only a regular file, without waiting on a FIFO or a device in its place.
int openRegular(const QString& dosPath, int flags, TextLinks links, int& error)
{
    const QByteArray name = QFile::encodeName(plat::ToHostPath(dosPath));
    if (name.isEmpty()) {
        error = ENOENT;
        return -1;
    }
    int openFlags = flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == TextLinks::Refuse)
        openFlags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(name.constData(), openFlags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void AppendLogLine(const QString& dosPath, const QString& Line)
{
    int error = 0;
    const int fd = openRegular(dosPath, O_WRONLY | O_APPEND | O_CREAT, TextLinks::Refuse, error);
    if (fd < 0)
        throw plat::EInOutError(systemText(error));
    const QByteArray bytes = Line.toUtf8() + "\r\n";
    bool ok = plat::WriteAll(fd, bytes.constData(), size_t(bytes.size()));
    if (!ok)
        error = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        throw plat::EInOutError(systemText(error));
}

bool LoadMemoLines(QPlainTextEdit& memo, const QString& dosPath, TextLinks links)
{
    int error = 0;
    const int fd = openRegular(dosPath, O_RDONLY, links, error);
    if (fd < 0)
        return false;
    QByteArray bytes;
    char buffer[65536];
    bool ok = true;
    while (bytes.size() < kMaxShownBytes) {
        const ssize_t n = ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, kMaxShownBytes - bytes.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (!ok)
        return false;
    QStringList lines = plat::DecodeText(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A line end closes its line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

} // namespace setup
