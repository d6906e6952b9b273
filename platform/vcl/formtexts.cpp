/*
 * Fills a form's captions and hints from a string table, using each component's tag as the key.
 * LoadFormTexts() sets the window title and then runs LoadComponentTexts(), which goes through the
 * flat list from FormComponents(). The rules supply the strings and the kind of each component,
 * and that kind decides which property SetCaption() writes.
 */
#include "platform/vcl/formtexts.h"

#include "platform/vcl/tags.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <cstdint>

namespace plat {

namespace {

constexpr int kFirstTextTag = 1000;
constexpr int kHintOffset = 1000;

// A child window (a dialog or another form parented to this one) has components of its
// own; a menu's popup window belongs to the form that holds the menu.
bool isOtherWindow(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow() && widget->windowType() != Qt::Popup;
}

// Ids are summed wide: a tag near the top of the range must not wrap into another text.
QString textOf(const FormTextRules& rules, int64_t id)
{
    // An id outside int gives an empty string, which for a component means its text is kept. With
    // base 2147483000 and tag 1000 the sum is 2147484000, above the limit of 2147483647.
    return id >= INT32_MIN && id <= INT32_MAX ? rules.loadString(int(id)) : QString();
}

void collect(QObject* parent, QList<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        if (isOtherWindow(child))
            continue;
        // The child goes in ahead of its own descendants. Actions and other objects that are not
        // widgets are listed too, while a skipped window takes its whole subtree with it.
        out.append(child);
        collect(child, out);
    }
}

} // namespace

TextKind DefaultTextKind(const QObject* component)
{
    if (qobject_cast<const QCheckBox*>(component))
        return TextKind::CheckBox;
    if (qobject_cast<const QLabel*>(component))
        return TextKind::Label;
    if (qobject_cast<const QPushButton*>(component))
        return TextKind::BitButton;
    if (qobject_cast<const QGroupBox*>(component))
        return TextKind::GroupBox;
    if (qobject_cast<const QRadioButton*>(component))
        return TextKind::RadioButton;
    if (qobject_cast<const QAction*>(component) || qobject_cast<const QMenu*>(component))
        return TextKind::MenuItem;
    if (qobject_cast<const QToolButton*>(component))
        return TextKind::SpeedButton;
    return TextKind::Other;
}

QList<QObject*> FormComponents(QWidget* form)
{
    QList<QObject*> components;
    collect(form, components);
    return components;
}

// The kind may come from a program's own kindOf, so each case casts again and does nothing when
// the component's class does not fit.
void SetCaption(QObject* component, TextKind kind, const QString& text)
{
    switch (kind) {
    case TextKind::CheckBox:
    case TextKind::BitButton:
    case TextKind::RadioButton:
        if (auto* button = qobject_cast<QAbstractButton*>(component); button && button->text() != text)
            button->setText(text);
        break;
    case TextKind::Label:
        if (auto* label = qobject_cast<QLabel*>(component); label && label->text() != text)
            label->setText(text);
        break;
    case TextKind::GroupBox:
        if (auto* box = qobject_cast<QGroupBox*>(component); box && box->title() != text)
            box->setTitle(text);
        break;
    case TextKind::MenuItem:
        if (auto* action = qobject_cast<QAction*>(component); action && action->text() != text)
            action->setText(text);
        else if (auto* menu = qobject_cast<QMenu*>(component); menu && menu->title() != text)
            menu->setTitle(text);
        break;
    case TextKind::Other:
    case TextKind::SpeedButton:
        break;
    }
}

void LoadComponentTexts(QWidget* form, const FormTextRules& rules)
{
    for (QObject* component : FormComponents(form)) {
        const int tag = Tag(component);
        if (tag < kFirstTextTag)
            continue;
        // With base 20000, tag 1005 takes its caption from string 21005 and its hint from 22005.
        // Tags 1000 apart therefore meet: 22005 is also the caption of tag 2005.
        const int64_t id = int64_t(rules.base) + tag;
        const QString caption = textOf(rules, id);
        if (!caption.isEmpty()) {
            const TextKind kind = rules.kindOf(component);
            if (kind != TextKind::MenuItem || rules.menuItemCaptions)
                SetCaption(component, kind, caption);
        }
        // Looked up apart from the caption, so a component with no caption string, or a menu item
        // whose captions are off, can still get a hint.
        const QString hint = textOf(rules, id + kHintOffset);
        if (!hint.isEmpty())
            SetHint(component, hint);
    }
}

void LoadFormTexts(QWidget* form, const FormTextRules& rules)
{
    // The form is not in its own component list, so its title is set here. Its tag is not held to
    // the minimum of 1000: tag 0 loads the string of the base itself.
    form->setWindowTitle(textOf(rules, int64_t(rules.base) + Tag(form)));
    LoadComponentTexts(form, rules);
}

} // namespace plat
