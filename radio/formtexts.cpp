/*
 * Puts string-table texts on a form and its components, using one rule set throughout. The main
 * window's caption comes from the shared record instead, and the About box lays the record's texts
 * over the table's.
 */
#include "radio/formtexts.h"

#include "platform/vcl/application.h"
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
    // Built on the first call and kept, so the returned reference stays valid.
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
    // An empty text leaves the label as the string table filled it.
    if (text.isEmpty())
        return;
    // The texts come from radio.ini: never markup.
    if (auto* label = form->findChild<QLabel*>(QLatin1String(labelName))) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
}

} // namespace

void LoadFormTexts(QWidget* form)
{
    plat::LoadFormTexts(form, radioRules());
}

void LoadFormTexts(QWidget* form, FormTextRule rule, TRadiouState& radiou)
{
    if (rule == FormTextRule::MainWindow) {
        if (radiou.TitleText.isEmpty())
            radiou.TitleText = LoadStr(plat::Tag(form));
        plat::SetApplicationTitle(radiou.TitleText);
        form->setWindowTitle(radiou.TitleText);
        // Components only: the full load would replace the caption just set with the tag's text.
        plat::LoadComponentTexts(form, radioRules());
    } else {
        LoadFormTexts(form);
    }
    // Must follow the load above, which would otherwise overwrite these labels.
    if (rule == FormTextRule::AboutBox) {
        showIfSet(form, "ProductName", radiou.TitleText);
        showIfSet(form, "Version", radiou.VersionText);
        showIfSet(form, "Copyright", radiou.CopyRightText);
        showIfSet(form, "Comments", radiou.CompanyText);
    }
}

} // namespace radio
