#pragma once

#include <csignal>

#include <sys/resource.h>

// Makes every write of this process past maxBytes of a file fail, as a full disk does,
// also for root, whom no permission stops.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t maxBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        mOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = mOld;
        cap.rlim_cur = maxBytes;
        ::setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldSignal);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit mOld{};
    void (*mOldSignal)(int);
};
