/*
 * Turns program-group operations into bracketed command texts and passes them to one backend. The
 * group methods and DeleteItem go through execOrRaise, which fills the template and calls
 * ExecMacro; AddItem calls the backend directly. A false result becomes an EProgManError whose
 * message ends in the name concerned.
 */
#include "setup/pm.h"

#include "platform/core/format.h"

namespace setup {

namespace {

constexpr qsizetype kMaxCommandText = 255;

} // namespace

TProgMan::TProgMan(QObject* AOwner, bool startupGroup)
    : QObject(AOwner), FConv(plat::Service<plat::ProgManBackend>::Get())
{
    // If this throws, the object was never built and its destructor does not run, so Disconnect is
    // only called for a conversation that opened.
    ConnectProgMan(startupGroup);
}

TProgMan::~TProgMan()
{
    FConv.Disconnect();
}

void TProgMan::ConnectProgMan(bool startupGroup)
{
    if (!FConv.Connect(startupGroup))
        throw EProgManError(QStringLiteral("Failed to establish DDE Link"));
}

bool TProgMan::ExecMacro(plat::ProgManCommand Cmd)
{
    // The cut counts the line end too: 253 characters still fit with CR LF, while a 260-character
    // command goes out as its first 255, without either.
    Cmd.text = (Cmd.text + QStringLiteral("\r\n")).left(kMaxCommandText);
    return bool(FConv.Execute(Cmd));
}

void TProgMan::execOrRaise(plat::ProgManOperation operation, const QString& format, const QString& Name,
                           const QString& error)
{
    // The empty third member is the path, which only AddItem fills.
    if (!ExecMacro({operation, Name, {}, plat::Format(format, {Name})}))
        throw EProgManError(error + Name);
}

void TProgMan::CreateGroup(const QString& Name)
{
    execOrRaise(plat::ProgManOperation::CreateGroup, QStringLiteral("[CreateGroup(%s)]"), Name,
                QStringLiteral("Could not create group. Group name: "));
}

void TProgMan::ShowGroup(const QString& Name)
{
    execOrRaise(plat::ProgManOperation::ShowGroup, QStringLiteral("[ShowGroup(%s, 1)]"), Name,
                QStringLiteral("Could not show group. Group name: "));
}

void TProgMan::HideGroup(const QString& Name)
{
    // Hiding uses the ShowGroup command with 2 in place of 1; the operation value tells the two
    // apart.
    execOrRaise(plat::ProgManOperation::HideGroup, QStringLiteral("[ShowGroup(%s, 2)]"), Name,
                QStringLiteral("Could not hide group. Group name: "));
}

void TProgMan::DeleteGroup(const QString& Name)
{
    execOrRaise(plat::ProgManOperation::DeleteGroup, QStringLiteral("[DeleteGroup(%s)]"), Name,
                QStringLiteral("Could not delete group. Group name: "));
}

void TProgMan::DeleteItem(const QString& Name)
{
    execOrRaise(plat::ProgManOperation::DeleteItem, QStringLiteral("[DeleteItem(%s)]"), Name,
                QStringLiteral("Could not delete item. Item name: "));
}

void TProgMan::AddItem(const QString& Path, const QString& Title)
{
    // Built to its exact length and sent without a line end: it is never cut.
    const QString text = plat::Format(QStringLiteral("[AddItem(%s, \"%s\", %s)]"), {Path, Title, Path});
    if (!FConv.Execute({plat::ProgManOperation::AddItem, Title, Path, text}))
        throw EProgManError(QStringLiteral("Could not add item. Item: ") + Title);
}

} // namespace setup
