#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// The form-text walk that both programs share: every component whose tag is 1000 or more
// takes its caption from the string of its tag and its hint from the string of tag + 1000.
// Each program adds its own rules on top (a base added to the ids, which kinds get
// captions, what happens to the form's own caption).
namespace plat {

// The kinds of component the walk tells apart.
enum class TextKind {
    Other,       // knobs, sliders, edits, ...: keep their caption
    CheckBox,    // QCheckBox
    Label,       // QLabel
    BitButton,   // QPushButton
    GroupBox,    // QGroupBox
    RadioButton, // QRadioButton
    MenuItem,    // QAction, or a QMenu (a menu item that opens a submenu)
    SpeedButton, // QToolButton: keeps its caption
};

// The class of a component, tested in the order check box, label, bit button, group box,
// radio button, then menu item and speed button; subclasses count as their base.
TextKind DefaultTextKind(const QObject* component);

struct FormTextRules
{
    std::function<QString(int id)> loadString; // the program's string table
    int base = 0;                              // added to every id
    bool menuItemCaptions = false;             // menu items take captions too
    std::function<TextKind(const QObject*)> kindOf = DefaultTextKind;
};

// The components of form in component order: its descendants depth first, in the order
// they were created, without entering other windows (a dialog parented to the form).
QList<QObject*> FormComponents(QWidget* form);

// Writes text as the caption of a component of the given kind; kinds without a caption
// are left alone.
void SetCaption(QObject* component, TextKind kind, const QString& text);

// The component step: captions (for the kinds the rules name) and hints of every
// component whose tag is 1000 or more. An empty string keeps the design-time text.
void LoadComponentTexts(QWidget* form, const FormTextRules& rules);

// The whole walk for a form without a rule of its own: its caption := the string of
// base + its tag, also when that is empty; then the component step.
void LoadFormTexts(QWidget* form, const FormTextRules& rules);

} // namespace plat
