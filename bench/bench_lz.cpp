// Expansion speed of the setup program's copy: one file of about 4 MiB (half text, half
// random bytes), compressed with mscompress, expanded with the LZ calls and with
// `msexpand < X_ > X`; prints both throughputs. The LZ calls should be at least as fast.
// Run by hand: build/bin/bench_lz (needs mscompress, from scripts/deps).
#include "platform/lz/lzexpand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype kHalfBytes = 2 * 1024 * 1024;
constexpr int kRuns = 3;

QByteArray sampleData()
{
    QByteArray data;
    for (int i = 0; data.size() < kHalfBytes; ++i)
        data += "Preset " + QByteArray::number(i % 200) + " tuned to " + QByteArray::number(87.5 + (i % 411) * 0.05)
            + " MHz, level " + QByteArray::number((i * 7919) % 65536) + "\r\n";
    // The loop stops at or past the limit; the cut makes the text half exactly 2097152 bytes, even
    // in mid-line.
    data.truncate(kHalfBytes);
    // A fixed seed gives the same bytes on each start, so results of separate runs can be
    // compared.
    QRandomGenerator random(17);
    const qsizetype textSize = data.size();
    data.resize(textSize + kHalfBytes);
    for (qsizetype i = textSize; i < data.size(); ++i)
        data[i] = char(random.bounded(256));
    return data;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that does not open reads as empty, which cannot equal the sample, so main's
    // comparisons fail on it too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double megabytesPerSecond(qsizetype bytes, qint64 nanoseconds)
{
    // Megabytes are decimal: 4194304 bytes in 20 ms are 4.194304 / 0.02, about 209.7 MB/s. A time
    // of zero gives 0 instead of a division by zero.
    return nanoseconds > 0 ? double(bytes) / 1e6 / (double(nanoseconds) / 1e9) : 0.0;
}

// The best of a few runs of the LZ calls, in ns; -1 when a copy failed.
qint64 expandWithLz(const QString& compressed, const QString& output, qsizetype expectedBytes)
{
    qint64 best = -1;
    for (int run = 0; run < kRuns; ++run) {
        const int in = ::open(QFile::encodeName(compressed).constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // Opening and truncating the files stays outside the time; the LZ opens, the copy and the
        // LZ closes are inside.
        QElapsedTimer timer;
        timer.start();
        const int16_t source = plat::LZOpenDescriptor(in, plat::OF_READ);
        const int16_t destination = plat::LZOpenDescriptor(out, plat::OF_WRITE);
        const int64_t result = plat::LZCopy(source, destination);
        plat::LZClose(destination);
        plat::LZClose(source);
        const qint64 elapsed = timer.nsecsElapsed();
        ::close(in);
        ::close(out);
        // Both descriptors are closed by now, so leaving early leaks neither. A short copy gives a
        // result other than the expected size.
        if (result != expectedBytes)
            return -1;
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("sample.dat"));
    const QByteArray data = sampleData();
    if (!dir.isValid() || !writeFile(original, data))
        return 1;
    QProcess compress;
    compress.start(QStringLiteral("mscompress"), {original});
    if (!compress.waitForFinished(-1) || compress.exitCode() != 0) {
        std::fprintf(stderr, "mscompress failed; install it with scripts/deps\n");
        return 1;
    }
    // mscompress was given no output name; its result is expected beside the input, sample.dat as
    // sample.dat_.
    const QString compressed = original + QLatin1Char('_');

    const QString oursOut = dir.filePath(QStringLiteral("ours.dat"));
    const qint64 oursNs = expandWithLz(compressed, oursOut, data.size());
    // The runs checked only the length; the bytes are compared here, outside the time.
    if (oursNs < 0 || readFile(oursOut) != data) {
        std::fprintf(stderr, "the LZ calls did not give the original back\n");
        return 1;
    }

    const QString theirsOut = dir.filePath(QStringLiteral("msexpand.dat"));
    QProcess expand;
    // With both ends redirected to files, no data passes through this process while msexpand is
    // timed.
    expand.setStandardInputFile(compressed);
    expand.setStandardOutputFile(theirsOut);
    QElapsedTimer timer;
    // The clock also covers starting the process, and times a single run, unlike the best of three
    // above.
    timer.start();
    expand.start(QStringLiteral("msexpand"), {});
    if (!expand.waitForFinished(-1) || expand.exitCode() != 0) {
        std::fprintf(stderr, "msexpand failed\n");
        return 1;
    }
    const qint64 theirsNs = timer.nsecsElapsed();
    if (readFile(theirsOut) != data) {
        std::fprintf(stderr, "msexpand did not give the original back\n");
        return 1;
    }

    std::printf("expanding %lld bytes (%lld compressed)\n", static_cast<long long>(data.size()),
                static_cast<long long>(QFile(compressed).size()));
    std::printf("platform/lz: %8.2f MB/s (best of %d)\n", megabytesPerSecond(data.size(), oursNs), kRuns);
    std::printf("msexpand:    %8.2f MB/s\n", megabytesPerSecond(data.size(), theirsNs));
    return 0;
}
