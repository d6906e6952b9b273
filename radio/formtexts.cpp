#include "radio/formtexts.h"

#include "platform/vcl/application.h"
#include "platform/vcl/formtexts.h"
#include "platform/vcl/tags.h"
#include "radio/strings.h"

#include <QLabel>
#include <QWidget>

namespace radio {

QString TitleText;
QString VersionText;
QString CopyRightText;
QString CompanyText;

namespace {

const plat::FormTextRules& radioRules()
{
    static const plat::FormTextRules rules{
        .loadString = LoadStr,
        .base = 0,
        .menuItemCaptions = true,
        .kindOf = plat::DefaultTextKind,
    };
    return rules;
}

void showIfSet(QWidget* form, const char* labelName, const QString& text)
{
    if (text.isEmpty())
        return;
    // The texts come from radio.ini: never markup.
    if (auto* label = form->findChild<QLabel*>(QLatin1String(labelName))) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
}

} // namespace

void LoadFormTexts(QWidget* form, FormTextRule rule)
{
    if (rule == FormTextRule::MainWindow) {
        if (TitleText.isEmpty())
            TitleText = LoadStr(plat::Tag(form));
        plat::SetApplicationTitle(TitleText);
        form->setWindowTitle(TitleText);
        plat::LoadComponentTexts(form, radioRules());
    } else {
        plat::LoadFormTexts(form, radioRules());
    }
    if (rule == FormTextRule::AboutBox) {
        showIfSet(form, "ProductName", TitleText);
        showIfSet(form, "Version", VersionText);
        showIfSet(form, "Copyright", CopyRightText);
        showIfSet(form, "Comments", CompanyText);
    }
}

} // namespace radio
