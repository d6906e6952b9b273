/*
 * Sets up a throwaway system menu, runs outside tools on menus and entries, and reads entry values
 * back. resolvedMenu() and DesktopValidationProblems() both go through RunTool(), which folds
 * every outcome of a tool into one code and one text. An Exec line needs two passes in a fixed
 * order: DesktopValue() undoes the string escapes, then ExecArguments() undoes the quoting.
 */
#include "desktopmenus.h"

#include "testfiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

namespace {

// There is no Include rule, so this menu lists no entries itself; DefaultMergeDirs is what lets
// other menu files join it.
const char* const kBaseMenu =
    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
    "<Menu>\n  <Name>Applications</Name>\n  <DefaultAppDirs/>\n  <DefaultDirectoryDirs/>\n"
    "  <DefaultMergeDirs/>\n</Menu>\n";

} // namespace

SystemMenuDirs::SystemMenuDirs()
{
    // The chain stops at the first failure, so mValid is true only when the folder, the menu file
    // and the data folder all exist.
    mValid = mDir.isValid() && WriteFileBytes(mDir.filePath(QStringLiteral("config/menus/applications.menu")), kBaseMenu)
        && QDir().mkpath(mDir.filePath(QStringLiteral("data")));
}

QJsonObject SystemMenuDirs::resolvedMenu() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), mDir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), mDir.filePath(QStringLiteral("data")));
    // An inherited prefix such as "gnome-" would send the lookup to gnome-applications.menu
    // instead of the file written here.
    environment.remove(QStringLiteral("XDG_MENU_PREFIX"));
    const auto [code, output] = RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MENU_READER)}, environment);
    // A failure is only logged. Output that is not pure JSON, even through a stray message on the
    // merged error channel, parses to a null document and so gives an empty object.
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
    // Also false when the program cannot be started, so a missing tool gives -1 too. A tool still
    // running is killed when p is destroyed.
    if (!p.waitForFinished(30000))
        return {-1, QStringLiteral("did not finish")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString DesktopValidationProblems(const QString& path)
{
    const auto [code, output] = RunTool(QStringLiteral("desktop-file-validate"), {path});
    // Warnings alone leave the exit code at 0, so the text has to be searched as well.
    const bool warned = output.contains(QStringLiteral("error:")) || output.contains(QStringLiteral("warning:"));
    return code == 0 && !warned ? QString() : output;
}

QString DesktopValue(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += raw.at(i);
            continue;
        }
        // Taking both characters in one step keeps an escaped backslash from starting a new
        // escape: \\n gives a backslash and an n, not a line break. An unknown escape such as \;
        // gives the bare character.
        const QChar next = raw.at(++i);
        out += next == QLatin1Char('s') ? QChar(u' ') : next == QLatin1Char('n') ? QChar(u'\n')
            : next == QLatin1Char('t') ? QChar(u'\t') : next == QLatin1Char('r') ? QChar(u'\r') : next;
    }
    return out;
}

QStringList ExecArguments(const QString& execValue)
{
    // Arguments are separated by blanks; a double-quoted one may hold blanks, and in it a
    // backslash takes the next ", `, $ or \ as it is. %% is a percent sign, any other
    // field code (%f, %u ...) stands for nothing here.
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Tells an empty argument from none: "" sets it while current stays empty, but a run of blanks
    // leaves it false and adds nothing.
    bool hasArgument = false;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue.at(i);
        const QChar next = i + 1 < execValue.size() ? execValue.at(i + 1) : QChar();
        // Tested before the quotes, so it holds inside them too. A lone %f adds no argument, while
        // --file=%f gives --file= and 50%% gives 50%.
        if (c == QLatin1Char('%')) {
            if (next == QLatin1Char('%'))
                current += c;
            ++i;
            hasArgument = hasArgument || next == QLatin1Char('%');
        } else if (inQuotes && c == QLatin1Char('\\') && QStringLiteral("\"`$\\").contains(next)) {
            current += next;
            ++i;
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            hasArgument = true;
        } else if (c == QLatin1Char(' ') && !inQuotes) {
            if (hasArgument)
                arguments += current;
            current.clear();
            hasArgument = false;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    // A marker replaces the whole list, so that a comparison shows the cause instead of half-split
    // arguments.
    if (inQuotes)
        return {QStringLiteral("<unclosed quote>")};
    // The last argument has no blank after it to end it in the loop.
    if (hasArgument)
        arguments += current;
    return arguments;
}
