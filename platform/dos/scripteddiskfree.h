#pragma once

#include "platform/dos/drives.h"

#include <functional>
#include <utility>

// For tests: DiskFree answered by a function of the drive number while this lives.
namespace plat {

class ScriptedDiskFree : public DiskFreeSource
{
public:
    explicit ScriptedDiskFree(std::function<int64_t(int drive)> answer) : mAnswer(std::move(answer)) {}
    int64_t Free(int drive) override { return mAnswer(drive); }

private:
    std::function<int64_t(int drive)> mAnswer;
    Service<DiskFreeSource>::Override mInstalled{*this};
};

} // namespace plat
