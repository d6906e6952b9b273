#pragma once

#include <functional>

class QProcess;

// Waiting on the programs that a test runs as processes.

// Processes events until condition holds or ms have passed; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int ms);

// Makes this process's writes past bytes fail as on a full disk: RLIMIT_FSIZE, with
// SIGXFSZ ignored so that the write returns its error instead of ending the process.
// False when the limit cannot be set.
bool LimitFileSize(unsigned long long bytes);

// Ends a program that waits for its user (at a window or a box): terminated, and killed if
// it does not end within five seconds.
void EndProcess(QProcess& process);
