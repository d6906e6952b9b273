#include "xserver.h"

#include "processes.h"

#include <QStandardPaths>
#include <QTest>

XServer::XServer()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        mWhy = QStringLiteral("Xvfb, openbox or import is not installed");
        return;
    }
    // -displayfd: the server takes the first free display and writes its number.
    mServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && mServer.waitForReadyRead(10000))
        number += mServer.readAllStandardOutput();
    if (!number.contains('\n')) {
        mWhy = QStringLiteral("Xvfb did not start");
        return;
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    mWindowManager.setProcessEnvironment(environment);
    mWindowManager.start(QStringLiteral("openbox"), {});
    if (!mWindowManager.waitForStarted(5000)) {
        mWhy = QStringLiteral("openbox did not start");
        return;
    }
    // Until openbox manages the screen, a new window would be mapped without it.
    QTest::qWait(500);
    mDisplay = display;
}

XServer::~XServer()
{
    for (QProcess* process : {&mWindowManager, &mServer}) {
        if (process->state() != QProcess::NotRunning)
            EndProcess(*process);
    }
}

QImage XServer::screenshot() const
{
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-display"), mDisplay, QStringLiteral("-window"),
                                            QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(10000) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}
