#pragma once

#include <cstdint>
#include <functional>

class QObject;

// What a scan does to the commands that arrive while it runs: it is stopped, and the one
// command left for the idle hook runs once it has unwound.
namespace radio {

// What the tuning runs: a step or a scan, each up or down. The values are those of the
// deferred commands that start the same thing.
enum class Busy : uint8_t {
    Idle = 0,
    StepUp = 6,
    StepDown = 7,
    ScanUp = 8,
    ScanDown = 9,
};

constexpr bool IsScanning(Busy busy)
{
    return busy == Busy::ScanUp || busy == Busy::ScanDown;
}

// The command a handler leaves for the idle hook while a scan runs.
enum class Deferred : uint8_t {
    None = 0,
    Close = 1,
    MediaButton = 2,
    Preset = 3,
    PowerOff = 5,
    StepUp = 6,
    StepDown = 7,
    ScanUp = 8,
    ScanDown = 9,
    // A modal window put off until the scan has unwound.
    OpenWindow = 10,
};

// The window's deferral (TMainForm::DeferDuringScan), as the panels are handed it.
using DeferDuringScanFn = std::function<bool(Deferred command, QObject* sender, std::function<void()> openWindow)>;

} // namespace radio
