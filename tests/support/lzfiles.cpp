/*
 * Makes repeatable input, either random bytes or repetitive text, and passes data through the
 * mscompress and msexpand programs. A failing tool shows in the returned bytes, not as an
 * assertion.
 */
#include "lzfiles.h"

#include "testfiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray SampleText()
{
    QByteArray text;
    // The counters run with different periods, so pieces of a line recur at many distances but no
    // whole line repeats within the roughly 800 that are made. The text ends on a whole line, a
    // little over 40000 bytes.
    for (int i = 0; text.size() < 40000; ++i)
        text += "Station " + QByteArray::number(i % 37) + " at " + QByteArray::number(87.5 + (i % 411) * 0.05)
            + " MHz, stereo " + (i % 3 ? "yes" : "no") + ", preset page " + QByteArray::number(i % 20) + "\r\n";
    return text;
}

QByteArray MsCompress(const QByteArray& original)
{
    // mscompress compresses only named files, into <file>_ beside them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    if (!WriteFileBytes(path, original))
        return {};
    QProcess p;
    p.start(QStringLiteral("mscompress"), {path});
    // A program that cannot be started also ends here, with the empty result.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return ReadFileBytes(path + QLatin1Char('_'));
}

QByteArray MsExpand(const QString& compressedPath)
{
    QProcess p;
    p.setStandardInputFile(compressedPath);
    p.start(QStringLiteral("msexpand"), {});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "<msexpand failed>";
    return p.readAllStandardOutput();
}
