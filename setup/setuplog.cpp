#include "setup/setuplog.h"

#include "platform/core/exceptions.h"
#include "platform/core/hostfile.h"
#include "platform/core/textcodec.h"
#include "platform/dos/drives.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

namespace setup {

const QString kLogFile = QStringLiteral("c:\\radio.log");

namespace {

// A huge or endless file cannot fill the memory; a report shows what fits on screens.
constexpr qint64 kMaxShownBytes = 1024 * 1024;

} // namespace

void AppendLogLine(const QString& dosPath, const QString& Line)
{
    const plat::Result appended = plat::AppendToFile(plat::ToHostPath(dosPath), Line.toUtf8() + "\r\n");
    if (!appended)
        throw plat::EInOutError(appended.Text());
}

bool LoadMemoLines(QPlainTextEdit& memo, const QString& dosPath, plat::LinkRule links)
{
    const plat::Expected<QByteArray> bytes = plat::ReadFileStart(plat::ToHostPath(dosPath), links, kMaxShownBytes);
    if (!bytes)
        return false;
    QStringList lines = plat::DecodeText(*bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A line end closes its line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

} // namespace setup
