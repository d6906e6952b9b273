/*
 * Sets up a throwaway ALSA card for a test and drives it through the amixer command. The
 * constructor writes the configuration and then points the environment at it, which the amixer
 * processes started later inherit. The card's state lives in a file in the temporary folder,
 * shared by the processes that open the card. The amixer helpers are static but reach the test
 * card only while a valid TestCard exists.
 */
#include "testcard.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// A null value stands for a variable that was not set, which is removed again; an empty one is put
// back as empty.
void Restore(const char* name, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

QByteArray Saved(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
}

} // namespace

// The old environment is saved before the first early return, so the destructor restores the right
// values even after a failure. Failures raise nothing: the caller must check isValid().
TestCard::TestCard(Capture capture, Master master, Headphone headphone)
    : mSavedConfigPath(Saved("ALSA_CONFIG_PATH")), mSavedMixer(Saved("TUNORA_MIXER"))
{
    if (!mDir.isValid()) {
        mError = QStringLiteral("no temporary folder");
        return;
    }
    if (!QFile::exists(QStringLiteral(TUNORA_TEST_CTL_PLUGIN))) {
        mError = QStringLiteral("the plugin " TUNORA_TEST_CTL_PLUGIN " is not built");
        return;
    }
    // ALSA_CONFIG_PATH replaces the global configuration, which the card's definition
    // therefore pulls in first.
    const QString config = mDir.filePath(QStringLiteral("asoundrc"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        mError = file.errorString();
        return;
    }
    // The texts are filled in by one arg() call, so a "%1" within a path is not replaced in turn.
    // The defaults give "capture list master yes headphone no".
    file.write(QStringLiteral("</usr/share/alsa/alsa.conf>\n"
                              "ctl_type.tunora_test { lib \"%1\" }\n"
                              "ctl.%2 { type tunora_test state \"%3\" capture %4 master %5 headphone %6 }\n")
                   .arg(QStringLiteral(TUNORA_TEST_CTL_PLUGIN), name(), mDir.filePath(QStringLiteral("state")),
                        capture == Capture::Switches ? QStringLiteral("switches") : QStringLiteral("list"),
                        master == Master::Absent ? QStringLiteral("no") : QStringLiteral("yes"),
                        headphone == Headphone::Present ? QStringLiteral("yes") : QStringLiteral("no"))
                   .toUtf8());
    // Closing writes out the buffered text before the variables lead ALSA to the file.
    file.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config));
    qputenv("TUNORA_MIXER", name().toUtf8());
}

TestCard::~TestCard()
{
    Restore("ALSA_CONFIG_PATH", mSavedConfigPath);
    Restore("TUNORA_MIXER", mSavedMixer);
}

int TestCard::amixer(const QStringList& args, QString* output)
{
    QProcess process;
    process.start(QStringLiteral("amixer"), QStringList{QStringLiteral("-D"), name()} + args);
    // Covers a program that cannot be started as well as one still running after ten seconds;
    // output is then left as it was.
    if (!process.waitForFinished(10000))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QList<long> TestCard::values(const QString& control)
{
    QString text;
    QList<long> result;
    if (amixer({QStringLiteral("cget"), QStringLiteral("name=%1").arg(control)}, &text) != 0)
        return result;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // The prefix is 9 characters long, hence mid(9): ": values=20,20" gives 20 and 20.
        if (!trimmed.startsWith(QStringLiteral(": values=")))
            continue;
        // Switches read as "on" and "off".
        for (const QString& v : trimmed.mid(9).split(u','))
            result << (v == u"on" ? 1 : v == u"off" ? 0 : v.toLong());
    }
    return result;
}

bool TestCard::setValues(const QString& control, const QList<long>& values)
{
    QStringList texts;
    for (long v : values)
        texts << QString::number(v);
    return amixer({QStringLiteral("-q"), QStringLiteral("cset"), QStringLiteral("name=%1").arg(control),
                   texts.join(u',')}) == 0;
}

QStringList TestCard::capturing()
{
    // Matches "Capture 8 [53%] [on]", so a playback switch does not count, and one channel that is
    // on is enough.
    static const QRegularExpression on(QStringLiteral("Capture \\d+ \\[\\d+%\\] \\[on\\]"));
    QStringList sources;
    for (const char* source : {"Mic", "CD", "Line"}) {
        QString text;
        amixer({QStringLiteral("sget"), source}, &text);
        if (text.contains(on))
            sources << source;
    }
    return sources;
}

void TestCard::vanish()
{
    // Opening the card again afterwards, as amixer does, creates a new state file with the initial
    // values.
    QFile::remove(mDir.filePath(QStringLiteral("state")));
}

void TestCard::breakDescriptor()
{
    // Only the file's existence matters: while it is there, the plugin leaves its inotify events
    // unread.
    QFile marker(mDir.filePath(QStringLiteral("state.stuck")));
    marker.open(QIODevice::WriteOnly);
}
