// Builds the setup program's disk set from the programs beside this tool: the setup program
// with its install list SETUP.LST, the radio program stripped and compressed in the LZ
// format of the setup disks, the radio's help file, the logo, and the texts that the setup
// shows in its reports.
//
//   make-disk-set <folder>
//
// The folder is created when missing; files of the set already in it are replaced.
#include "art/pictures.h"
#include "platform/gdi/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// mscompress cannot handle files this small: it writes a file that does not expand.
constexpr qint64 kMinCompressedBytes = 16;

const char* const kTexts[] = {"SUGGEST1.TXT", "SUGGEST2.TXT", "SUGGEST3.TXT",
                              "COMERR1.TXT",  "COMERR2.TXT",  "COMERR3.TXT"};

struct Failure
{
    QString message;
};

void fail(const QString& message)
{
    throw Failure{message};
}

void run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 %2 failed: %3")
                 .arg(program, arguments.join(QLatin1Char(' ')),
                      process.error() == QProcess::FailedToStart ? QStringLiteral("cannot start it")
                                                                 : QString::fromLocal8Bit(process.readAllStandardOutput())));
}

void replaceWith(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::rename(from, to))
        fail(QStringLiteral("cannot move %1 to %2").arg(from, to));
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    // QFile::copy gives the copy the source's permissions.
    if (!QFile::copy(from, to))
        fail(QStringLiteral("cannot copy %1 to %2").arg(from, to));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

bool isElfProgram(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF", 4);
}

// Puts the program into the set under its disk name: stripped when it is one, then
// compressed, with the original's mode. Returns the disk name, which ends in "_" when the
// file is compressed.
QString addInstallFile(const QString& source, const QString& set, const QString& work)
{
    const QString name = QFileInfo(source).fileName();
    const QString staged = work + QLatin1Char('/') + name;
    // Stripping first: compressing the debug information would take a long while.
    if (isElfProgram(source))
        run(QStringLiteral("strip"), {QStringLiteral("-o"), staged, source});
    else
        copyFile(source, staged);
    const QFile::Permissions mode = QFile::permissions(staged);
    if (QFileInfo(staged).size() < kMinCompressedBytes) {
        const QString diskName = name.toUpper();
        replaceWith(staged, set + QLatin1Char('/') + diskName);
        return diskName;
    }
    run(QStringLiteral("mscompress"), {staged});
    const QString diskName = name.toUpper() + QLatin1Char('_');
    const QString compressed = set + QLatin1Char('/') + diskName;
    // mscompress appends "_" to the name it was given.
    replaceWith(staged + QLatin1Char('_'), compressed);
    QFile::setPermissions(compressed, mode);
    return diskName;
}

QByteArray installList(const QString& radioDiskName, const QString& helpName, const QString& logoName)
{
    const QStringList lines = {
        QStringLiteral("[General]"),
        QStringLiteral("Program=FM Radio"),
        // The radio's About box shows it as it stands.
        QStringLiteral("Version=Version 2.0"),
        QStringLiteral("DefaultDir=C:\\RADIO\\"),
        QStringLiteral("PMGroup=Radio"),
        // The group that the box "Add Radio Program to Startup group!" puts the radio in.
        QStringLiteral("Startup=Startup"),
        QStringLiteral("NumDisks=2"),
        QString(),
        QStringLiteral("[Bitmap]"),
        QStringLiteral("Logo=") + logoName,
        QString(),
        QStringLiteral("[PMGroup]"),
        QStringLiteral("radio=FM Radio"),
        QString(),
        QStringLiteral("[Startup]"),
        QStringLiteral("radio=FM Radio"),
        QString(),
        QStringLiteral("[Disk1]"),
        radioDiskName + QStringLiteral("=i,radio"),
        // The radio finds its help beside itself, by this name.
        helpName + QStringLiteral("=i,radio.htm"),
        QString(),
        QStringLiteral("[Disk2]"),
        logoName + QStringLiteral("=i,") + logoName,
    };
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

void makeDiskSet(const QString& set)
{
    const QString bin = QCoreApplication::applicationDirPath();
    if (!QDir().mkpath(set))
        fail(QStringLiteral("cannot create %1").arg(set));
    QTemporaryDir work(set + QStringLiteral("/.make-disk-set-XXXXXX"));
    if (!work.isValid())
        fail(QStringLiteral("cannot create a working folder in %1").arg(set));

    // The setup program finds its list beside itself.
    copyFile(bin + QStringLiteral("/setup"), set + QStringLiteral("/setup"));
    const QString radio = addInstallFile(bin + QStringLiteral("/radio"), set, work.path());
    // Plain: the help is small, and a list may mix plain and compressed files.
    const QString helpName = QStringLiteral("RADIO.HTM");
    copyFile(bin + QStringLiteral("/radio.htm"), set + QLatin1Char('/') + helpName);

    const QString logoName = QStringLiteral("LOGO.BMP");
    art::RegisterPictures();
    if (!plat::LoadBitmap(QStringLiteral("LOGO")).Image().save(set + QLatin1Char('/') + logoName, "BMP"))
        fail(QStringLiteral("cannot write the logo"));

    for (const char* text : kTexts) {
        QFile resource(QStringLiteral(":/diskset/") + QLatin1String(text));
        if (!resource.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the text %1 is missing from the tool").arg(QLatin1String(text)));
        writeFile(set + QLatin1Char('/') + QLatin1String(text), resource.readAll());
    }
    writeFile(set + QStringLiteral("/SETUP.LST"), installList(radio, helpName, logoName));
}

} // namespace

int main(int argc, char** argv)
{
    // The logo is drawn with Qt's painter, which needs a GUI application; no window opens.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make-disk-set <folder>\n");
        return 2;
    }
    try {
        makeDiskSet(QDir(arguments.at(1)).absolutePath());
    } catch (const Failure& failure) {
        std::fprintf(stderr, "make-disk-set: %s\n", qPrintable(failure.message));
        return 1;
    }
    return 0;
}
