#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The test sound card for one test: an asoundrc that loads the control plugin as the
// card "tunora" with its state in a temporary folder, ALSA_CONFIG_PATH and TUNORA_MIXER
// pointed at it (restored when it goes), and amixer run against it in another process.
class TestCard
{
public:
    // How the card chooses its recording source: a "Capture Source" list, which makes
    // the sources' capture switches exclusive, or a plain capture switch on each source.
    enum class Capture { SourceList, Switches };
    // Whether the card has a Master element.
    enum class Master { Present, Absent };
    // Whether the card has a Headphone element, which mixers list before PCM: its playback
    // sources are then Headphone, PCM, Line, CD, Mic.
    enum class Headphone { Absent, Present };

    explicit TestCard(Capture capture = Capture::SourceList, Master master = Master::Present,
                      Headphone headphone = Headphone::Absent);
    ~TestCard();
    TestCard(const TestCard&) = delete;
    TestCard& operator=(const TestCard&) = delete;

    bool isValid() const { return mError.isEmpty(); }
    QString error() const { return mError; }
    static QString name() { return QStringLiteral("tunora"); }

    // Runs "amixer -D tunora args"; returns its exit code, its standard output in output.
    static int amixer(const QStringList& args, QString* output = nullptr);
    // A control's values as amixer reads them, e.g. values("Master Playback Volume").
    static QList<long> values(const QString& control);
    static bool setValues(const QString& control, const QList<long>& values);
    // The sources among Mic, CD and Line whose capture switch is on, in that order.
    static QStringList capturing();

    // The card goes away: its state file is removed.
    void vanish();
    // The card's descriptor breaks: it stays readable and yields no event.
    void breakDescriptor();

private:
    QTemporaryDir mDir;
    QString mError;
    QByteArray mSavedConfigPath;
    QByteArray mSavedMixer;
};
