#include "radio/ledmsg.h"

namespace radio {

TLEDMsgForm::TLEDMsgForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LEDMsgForm"));
}

} // namespace radio
