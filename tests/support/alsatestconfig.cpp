/*
 * Writes a pseudo-random capture file and an ALSA configuration into a temporary folder, then
 * steers ALSA and the code under test through environment variables. The constructor leaves the
 * capture PCM selected, and a later use call replaces that choice. Both files live in mDir, so the
 * object has to outlive the sound calls that read them.
 */
#include "alsatestconfig.h"

#include <QFile>

AlsaTestConfig::AlsaTestConfig(int inputBytes)
{
    // Bytes that never repeat within a buffer, so a lost or doubled block shows.
    mInput.resize(inputBytes);
    uint32_t x = 12345;
    for (int i = 0; i < inputBytes; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after short
        // periods.
        mInput[i] = char(x >> 16);
    }
    const QString inputPath = mDir.filePath(QStringLiteral("capture.raw"));
    QFile in(inputPath);
    if (in.open(QIODevice::WriteOnly))
        in.write(mInput);
    in.close();

    const QString configPath = mDir.filePath(QStringLiteral("asoundrc"));
    QFile config(configPath);
    if (config.open(QIODevice::WriteOnly)) {
        // ALSA_CONFIG_PATH replaces the default configuration, so the system's definitions are
        // included here.
        config.write("</usr/share/alsa/alsa.conf>\n"
                     "pcm.tunora_capture {\n"
                     "  type file\n"
                     "  slave.pcm \"null\"\n"
                     "  file \"/dev/null\"\n"
                     "  format \"raw\"\n"
                     "  infile \"" + inputPath.toLocal8Bit() + "\"\n"
                     "}\n");
    }
    config.close();
    qputenv("ALSA_CONFIG_PATH", configPath.toLocal8Bit());
    useCapture();
}

void AlsaTestConfig::useCapture()
{
    qputenv("TUNORA_PCM", "tunora_capture");
}

void AlsaTestConfig::useMissingDevice()
{
    qputenv("TUNORA_PCM", "tunora_no_such_device");
}

bool AlsaTestConfig::usePulse()
{
    const QByteArray server = qgetenv("TUNORA_TEST_PULSE_SERVER");
    // Unset and empty count alike; the PCM chosen before stays selected.
    if (server.isEmpty())
        return false;
    qputenv("PULSE_SERVER", server);
    qputenv("TUNORA_PCM", "pulse");
    return true;
}
