/*
 * Builds a folder tree in a temporary directory and points environment variables at it for the
 * object's lifetime. Each change goes through set(), which remembers the earlier value for the
 * destructor. The environment belongs to the whole process, so sandboxes that overlap must end in
 * reverse order of their creation.
 */
#include "sandbox.h"

#include <QDir>

TestSandbox::TestSandbox()
{
    QDir(mDir.path()).mkpath(QStringLiteral("drive_c/WINDOWS/SYSTEM"));
    QDir(mDir.path()).mkpath(QStringLiteral("data"));
    QDir(mDir.path()).mkpath(QStringLiteral("config"));
    QDir(mDir.path()).mkpath(QStringLiteral("runtime"));
    // The XDG rules want the runtime folder to be open to its owner alone.
    QFile::setPermissions(mDir.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    set("TUNORA_DRIVE_C", driveC());
    set("XDG_DATA_HOME", mDir.path() + QStringLiteral("/data"));
    set("XDG_CONFIG_HOME", mDir.path() + QStringLiteral("/config"));
    set("XDG_RUNTIME_DIR", mDir.path() + QStringLiteral("/runtime"));
    for (int n = 1; n <= 4; ++n)
        setComPort(n, mDir.path() + QStringLiteral("/no-com%1").arg(n));
}

TestSandbox::~TestSandbox()
{
    for (auto it = mSaved.crbegin(); it != mSaved.crend(); ++it) {
        // A null value marks a variable that was not set before; it is removed again, not left
        // empty.
        if (it->second.isNull())
            qunsetenv(it->first.constData());
        else
            qputenv(it->first.constData(), it->second);
    }
}

QString TestSandbox::inWindowsDir(const QString& name) const
{
    return windowsDir() + QLatin1Char('/') + name;
}

void TestSandbox::setComPort(int n, const QString& path)
{
    set(QByteArray("TUNORA_COM" + QByteArray::number(n)).constData(), path);
}

void TestSandbox::set(const char* name, const QString& value)
{
    const QByteArray key(name);
    bool known = false;
    for (const auto& saved : mSaved)
        known = known || saved.first == key;
    // Only the value from before the first change is kept: setComPort(1, ...) in a test does not
    // save the constructor's no-com1 path.
    if (!known)
        mSaved.append({key, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    qputenv(name, value.toLocal8Bit());
}
