#pragma once

#include <functional>

class QProcess;

// Waiting on the programs that a test runs as processes.

// Processes events until condition holds or ms have passed; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int ms);

// Ends a program that waits for its user (at a window or a box): terminated, and killed if
// it does not end within five seconds.
void EndProcess(QProcess& process);
