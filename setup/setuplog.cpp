/*
 * Appends log lines durably and reads text files into a memo. Both functions work on a raw
 * descriptor, which has to be closed on every way out once it is open. An append that fails
 * throws; a load that fails returns false.
 */
#include "setup/setuplog.h"

#include "platform/core/exceptions.h"
#include "platform/core/fdio.h"
#include "platform/core/hostfile.h"
#include "platform/core/textcodec.h"
#include "platform/dos/drives.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace setup {

const QString kLogFile = QStringLiteral("c:\\radio.log");

namespace {

// A huge or endless file cannot fill the memory; a report shows what fits on screens.
constexpr qint64 kMaxShownBytes = 1024 * 1024;

} // namespace

void AppendLogLine(const QString& dosPath, const QString& Line)
{
    int error = 0;
    const int fd = plat::OpenRegularFile(plat::ToHostPath(dosPath), O_WRONLY | O_APPEND | O_CREAT,
                                         plat::LinkRule::Refuse, error);
    if (fd < 0)
        throw plat::EInOutError(plat::FileErrorText(error));
    const QByteArray bytes = Line.toUtf8() + "\r\n";
    bool ok = plat::WriteAll(fd, bytes.constData(), size_t(bytes.size()));
    // errno is saved at once, since the close below may overwrite it.
    if (!ok)
        error = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    // The descriptor is closed even after a failed write; a close error counts only when nothing
    // failed before, so the first cause is reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        throw plat::EInOutError(plat::FileErrorText(error));
}

bool LoadMemoLines(QPlainTextEdit& memo, const QString& dosPath, plat::LinkRule links)
{
    int error = 0;
    const int fd = plat::OpenRegularFile(plat::ToHostPath(dosPath), O_RDONLY, links, error);
    if (fd < 0)
        return false;
    QByteArray bytes;
    char buffer[65536];
    bool ok = true;
    while (bytes.size() < kMaxShownBytes) {
        // The request shrinks to what is left below the limit, so bytes never exceeds it.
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
    // CR LF stands first in the pattern so that the pair makes one break: A CR LF B CR LF gives A,
    // B and an empty last part.
    QStringList lines = plat::DecodeText(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A line end closes its line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

} // namespace setup
