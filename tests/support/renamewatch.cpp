/*
 * Counts inotify's moved-in events by draining a non-blocking descriptor, without a thread or
 * event loop.
 */
#include "renamewatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

RenameWatch::RenameWatch(const QString& folder) : mFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (mFd >= 0 && ::inotify_add_watch(mFd, QFile::encodeName(folder).constData(), IN_MOVED_TO) < 0) {
        ::close(mFd);
        // From here isValid() is false, take() returns 0 and the destructor closes nothing.
        mFd = -1;
    }
}

RenameWatch::~RenameWatch()
{
    if (mFd >= 0)
        ::close(mFd);
}

int RenameWatch::take()
{
    int renames = 0;
    alignas(inotify_event) char buffer[4096];
    // With the queue empty, read() returns -1 instead of blocking, which ends the loop.
    for (ssize_t n; mFd >= 0 && (n = ::read(mFd, buffer, sizeof buffer)) > 0;) {
        // Events vary in length: len bytes of name follow each header.
        for (char* at = buffer; at < buffer + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
            ++renames;
    }
    return renames;
}
