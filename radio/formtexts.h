#pragma once

#include <QString>

class QWidget;

// The radio program's form texts: every form calls LoadFormTexts when it is created.
namespace radio {

struct TRadiouState;

// [Basic] Title, Version, CopyRight and Company of radio.ini are the record's TitleText and
// the texts beside it. The settings loader fills them before the main window's texts are
// loaded; loading the main window's texts leaves the application title in TitleText,
// which the About box then shows.

// The caption rule of a form.
enum class FormTextRule {
    Dialog,     // caption := text of the form's tag, also when empty
    MainWindow, // caption and application title := TitleText, or text of the tag when empty
    AboutBox,   // as Dialog; then the labels ProductName, Version, Copyright and Comments
                // show the [Basic] texts that are not empty
};

// Caption by the rule, then the components' captions (check boxes, labels, bit buttons,
// group boxes, radio buttons, menu items) and hints from the string table by tag. A
// dialog's rule needs no record.
void LoadFormTexts(QWidget* form, FormTextRule rule, TRadiouState& radiou);
void LoadFormTexts(QWidget* form);

} // namespace radio
