#include "desktopmenus.h"

#include "testfiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

namespace {

const char* const kBaseMenu =
    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
    "<Menu>\n  <Name>Applications</Name>\n  <DefaultAppDirs/>\n  <DefaultDirectoryDirs/>\n"
    "  <DefaultMergeDirs/>\n</Menu>\n";

} // namespace

SystemMenuDirs::SystemMenuDirs()
{
    mValid = mDir.isValid() && WriteFileBytes(mDir.filePath(QStringLiteral("config/menus/applications.menu")), kBaseMenu)
        && QDir().mkpath(mDir.filePath(QStringLiteral("data")));
}

QJsonObject SystemMenuDirs::resolvedMenu() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), mDir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), mDir.filePath(QStringLiteral("data")));
    environment.remove(QStringLiteral("XDG_MENU_PREFIX"));
    const auto [code, output] = RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MENU_READER)}, environment);
    if (code != 0)
        qWarning().noquote() << output;
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

std::pair<int, QString> RunTool(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        return {-1, QStringLiteral("did not finish")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString DesktopValidationProblems(const QString& path)
{
    const auto [code, output] = RunTool(QStringLiteral("desktop-file-validate"), {path});
    const bool warned = output.contains(QStringLiteral("error:")) || output.contains(QStringLiteral("warning:"));
    return code == 0 && !warned ? QString() : output;
}

QString DesktopValue(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += raw.at(i);
            continue;
        }
        const QChar next = raw.at(++i);
        out += next == QLatin1Char('s') ? QChar(u' ') : next == QLatin1Char('n') ? QChar(u'\n')
            : next == QLatin1Char('t') ? QChar(u'\t') : next == QLatin1Char('r') ? QChar(u'\r') : next;
    }
    return out;
}

QStringList ExecArguments(const QString& execValue)
{
    // The quoting is the shell's double quoting, so the shell splits it; a field code
    // would be left as "%x".
    QString line = execValue;
    line.replace(QStringLiteral("%%"), QStringLiteral("%"));
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("eval \"set -- $1\"; printf '%s\\n' \"$@\""),
                                         QStringLiteral("sh"), line});
    if (!sh.waitForFinished(10000) || sh.exitCode() != 0)
        return {QStringLiteral("<sh failed>")};
    return QString::fromUtf8(sh.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
