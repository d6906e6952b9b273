#include "radio/formtexts.h"

#include "platform/core/application.h"
#include "platform/vcl/formtexts.h"
#include "platform/vcl/tags.h"
#include "radio/radiou.h"
#include "radio/strings.h"

#include <QLabel>
#include <QWidget>

namespace radio {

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
        if (Radiou.TitleText.isEmpty())
            Radiou.TitleText = LoadStr(plat::Tag(form));
        plat::SetApplicationTitle(Radiou.TitleText);
        form->setWindowTitle(Radiou.TitleText);
        plat::LoadComponentTexts(form, radioRules());
    } else {
        plat::LoadFormTexts(form, radioRules());
    }
    if (rule == FormTextRule::AboutBox) {
        showIfSet(form, "ProductName", Radiou.TitleText);
        showIfSet(form, "Version", Radiou.VersionText);
        showIfSet(form, "Copyright", Radiou.CopyRightText);
        showIfSet(form, "Comments", Radiou.CompanyText);
    }
}

} // namespace radio
