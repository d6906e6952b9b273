#pragma once

#include <QString>

// Counts the files renamed into a folder (an atomic save ends with one), through inotify.
class RenameWatch
{
public:
    explicit RenameWatch(const QString& folder);
    ~RenameWatch();
    RenameWatch(const RenameWatch&) = delete;
    RenameWatch& operator=(const RenameWatch&) = delete;

    bool isValid() const { return mFd >= 0; }
    // The renames since the last call.
    int take();

private:
    int mFd = -1;
};
