/*
 * Handles Qt events and sleeps about a millisecond of real time in total around each turn of the
 * virtual clock.
 */
#include "ptyclock.h"

#include <QCoreApplication>
#include <QThread>

void PtyClock::ProcessMessagesUntil(uint32_t deadline)
{
    for (int turn = 0; turn < 2; ++turn) {
        QCoreApplication::processEvents();
        QThread::usleep(300);
    }
    VirtualClock::ProcessMessagesUntil(deadline);
    QThread::usleep(300);
}
