#pragma once

#include <QString>
#include <QTemporaryDir>

// A private drive C:, XDG folders and runtime folder for one test, with all four COM
// ports pointed at missing paths. The variables are restored when it goes.
class TestSandbox
{
public:
    TestSandbox();
    ~TestSandbox();

    bool isValid() const { return mDir.isValid(); }
    QString root() const { return mDir.path(); }
    QString driveC() const { return mDir.path() + QStringLiteral("/drive_c"); }
    QString windowsDir() const { return driveC() + QStringLiteral("/WINDOWS"); }
    // Path of a file in the Windows directory, created folders included.
    QString inWindowsDir(const QString& name) const;

    // Points COMn (1..4) at path, e.g. a simulator's pseudo-terminal.
    void setComPort(int n, const QString& path);

private:
    QTemporaryDir mDir;
    QList<QPair<QByteArray, QByteArray>> mSaved;
    void set(const char* name, const QString& value);
};
