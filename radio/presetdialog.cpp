/*
 * Formats preset frequencies and limits typed station names.
 */
#include "radio/presetdialog.h"

#include "platform/core/format.h"
#include "platform/vcl/maxlength.h"

#include <QLineEdit>

namespace radio {

QString PresetFreqText(float mhz)
{
    // 98.5 gives "98.50" plus one space; 101.7 fills all six.
    return plat::Format(QStringLiteral("%-6.2f"), {mhz});
}

void SetUpAliasEdit(QLineEdit* edit)
{
    plat::SetMaxLength(edit, kTypedAliasMax);
}

} // namespace radio
