#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The folders of a benchmark run of the radio program: drive C: with its Windows folder,
// the XDG folders and a private runtime folder inside dir, and COM2 to COM4 on paths that
// do not exist, so that no second copy of a running radio is disturbed and no port of the
// machine is opened. The caller points COM1 at its simulator.
inline void UsePrivateFolders(const QTemporaryDir& dir)
{
    for (const char* folder : {"drive_c/WINDOWS", "data", "config", "runtime"})
        QDir(dir.path()).mkpath(QLatin1String(folder));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TUNORA_DRIVE_C", QFile::encodeName(dir.filePath(QStringLiteral("drive_c"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime"))));
    for (int n = 2; n <= 4; ++n)
        qputenv(QByteArray("TUNORA_COM" + QByteArray::number(n)).constData(),
                QFile::encodeName(dir.filePath(QStringLiteral("no-com%1").arg(n))));
}
