/*
 * Polls for a condition and ends child processes, both within a time limit.
 */
#include "processes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(20);
    // Asked again, so a condition met during the last wait still counts.
    return condition();
}

void EndProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
