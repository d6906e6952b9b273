#pragma once

#include "platform/core/exceptions.h"
#include "platform/progman/progman.h"

#include <QObject>
#include <QString>

namespace setup {

// A command the Program Manager could not be sent, or no Program Manager at all.
class EProgManError : public plat::Exception
{
public:
    using Exception::Exception;
};

// One conversation with the Program Manager, for one program group: opened when it is
// created, closed when it goes. Each operation spells its command in the Program
// Manager's command language (names inserted as they are) and hands it to the backend
// with its arguments as data; a command that cannot be sent raises EProgManError.
class TProgMan : public QObject
{
public:
    // startupGroup tells the backend that the group is the start-up group. Raises
    // EProgManError "Failed to establish DDE Link" when no conversation can be opened.
    // The conversation goes to the program's Program Manager (plat::Service).
    explicit TProgMan(QObject* AOwner, bool startupGroup = false);
    ~TProgMan() override;

    void CreateGroup(const QString& Name);
    void ShowGroup(const QString& Name);
    void HideGroup(const QString& Name);
    void DeleteGroup(const QString& Name);
    void DeleteItem(const QString& Name);
    // Path is the item's command line and the file of its icon.
    void AddItem(const QString& Path, const QString& Title);

    // Opens the conversation; the constructor's step.
    void ConnectProgMan(bool startupGroup);
    // Sends the command with CR LF, the whole cut to 255 characters; false when the
    // conversation could not take it.
    bool ExecMacro(plat::ProgManCommand Cmd);

private:
    void execOrRaise(plat::ProgManOperation operation, const QString& format, const QString& Name,
                     const QString& error);

    plat::ProgManBackend& FConv;
};

} // namespace setup
