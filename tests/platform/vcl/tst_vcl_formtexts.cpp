/*
 * Checks how texts from a string table reach the components of a form through their tags. Each
 * test builds a small form with design texts, runs `LoadComponentTexts` or `LoadFormTexts` over it
 * with a lookup into `kTable`, and compares captions and hints afterwards. A caption has the id
 * tag plus base, and its hint lies 1000 higher: tag 1100 with base 0 takes strings 1100 and 2100.
 * An id that is not in the table yields an empty string, on which a component keeps its design
 * text while the form's own title is cleared.
 */
#include "platform/vcl/formtexts.h"
#include "platform/vcl/tags.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace plat;

namespace {

// A small string table: captions at 1100.., hints at 2100.., and the base-100 texts.
const QMap<int, QString> kTable = {
    {5, "Form five"},
    {3, "three"}, {1003, "caption of three"}, {999, "nine"}, {1999, "caption of nine"},
    {1100, "Check"}, {1101, "Label"}, {1102, "Bit"}, {1103, "Group"}, {1104, "Radio"},
    {1105, "Item"}, {1106, "Menu"}, {1107, "Speed"}, {1108, "Edit"},
    {2100, "h-check"}, {2101, "h-label"}, {2102, "h-bit"}, {2103, "h-group"},
    {2104, "h-radio"}, {2107, "h-speed"}, {2108, "h-edit"},
    {1201, "only a caption"}, {2200, "only a hint"},
    {1700, "Report"}, {2700, "h-report"}, {1600, "unbased"},
};

// `QMap::value` returns an empty string for an unknown id, so the lookup needs no check of its
// own.
FormTextRules rules(int base = 0, bool menuItems = true)
{
    return FormTextRules{
        .loadString = [](int id) { return kTable.value(id); },
        .base = base,
        .menuItemCaptions = menuItems,
    };
}

// Makes a component the way a form designer would leave it: named, tagged and with a design text
// that shows later whether it was replaced. The parent owns the object. It is passed as `QObject`
// because an action is no widget, and is cast back for the types that need a widget parent.
template<class T>
T* add(QObject* parent, const char* name, int tag, const QString& design = "design")
{
    T* object;
    if constexpr (std::is_base_of_v<QWidget, T>)
        object = new T(qobject_cast<QWidget*>(parent));
    else
        object = new T(parent);
    object->setObjectName(QLatin1String(name));
    SetTag(object, tag);
    // Group boxes and menus have a title where the other types have a text, so the setter is
    // chosen at compile time.
    if constexpr (std::is_base_of_v<QGroupBox, T>)
        object->setTitle(design);
    else if constexpr (std::is_base_of_v<QMenu, T>)
        object->setTitle(design);
    else
        object->setText(design);
    return object;
}

QString captionOf(const QObject* o)
{
    // This one cast covers check boxes, radio buttons, push buttons and tool buttons, which all
    // derive from `QAbstractButton`.
    if (auto* b = qobject_cast<const QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o))
        return g->title();
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->text();
    if (auto* m = qobject_cast<const QMenu*>(o))
        return m->title();
    if (auto* e = qobject_cast<const QLineEdit*>(o))
        return e->text();
    return {};
}

// One of each kind of component, tags 1100 to 1108.
struct KindsForm
{
    QWidget form;
    KindsForm()
    {
        add<QCheckBox>(&form, "check", 1100);
        add<QLabel>(&form, "label", 1101);
        add<QPushButton>(&form, "bit", 1102);
        auto* group = add<QGroupBox>(&form, "group", 1103);
        // The radio button sits inside the group box, so the walk has to go deeper than the form's
        // direct children.
        add<QRadioButton>(group, "radio", 1104);
        auto* bar = new QMenuBar(&form);
        auto* menu = add<QMenu>(bar, "menu", 1106);
        // The action is a child of the menu but is not added to its list of actions, so it can be
        // found through the object tree and not through `actions()`.
        add<QAction>(menu, "item", 1105);
        add<QToolButton>(&form, "speed", 1107);
        add<QLineEdit>(&form, "edit", 1108);
    }
    // Searches all levels below the form and gives null for an unknown name, which the test checks
    // before using it.
    QObject* get(const QString& name) { return form.findChild<QObject*>(name); }
};

} // namespace

class TestFormTextWalk : public QObject
{
    Q_OBJECT
private slots:
    void captionsGoOnlyToTheTextKinds_data();
    void captionsGoOnlyToTheTextKinds();
    void emptyStringsKeepDesignTexts();
    void smallTagsAreLeftAlone();
    void baseIsAddedToCaptionAndHintIds();
    void formCaptionIsSetEvenFromEmpty();
    void childWindowsKeepTheirTexts();
};

void TestFormTextWalk::captionsGoOnlyToTheTextKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("menuItems");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("check box") << "check" << true << "Check" << "h-check";
    QTest::newRow("label") << "label" << true << "Label" << "h-label";
    QTest::newRow("bit button") << "bit" << true << "Bit" << "h-bit";
    QTest::newRow("group box") << "group" << true << "Group" << "h-group";
    QTest::newRow("radio button in a group") << "radio" << true << "Radio" << "h-radio";
    // The table has no strings 2105 and 2106, so the item and the menu are expected to have no
    // hint.
    QTest::newRow("menu item") << "item" << true << "Item" << "";
    QTest::newRow("menu with a submenu") << "menu" << true << "Menu" << "";
    QTest::newRow("menu item, no menu rule") << "item" << false << "design" << "";
    // String 1107 does exist, so the unchanged caption comes from the kind of component and not
    // from a missing text. The same holds for the edit and string 1108.
    QTest::newRow("speed button keeps caption") << "speed" << true << "design" << "h-speed";
    QTest::newRow("edit keeps its text") << "edit" << true << "design" << "h-edit";
}

void TestFormTextWalk::captionsGoOnlyToTheTextKinds()
{
    QFETCH(QString, name);
    QFETCH(bool, menuItems);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    KindsForm f;
    LoadComponentTexts(&f.form, rules(0, menuItems));
    QObject* component = f.get(name);
    QVERIFY(component);
    QCOMPARE(captionOf(component), caption);
    QCOMPARE(Hint(component), hint);
    // On a widget the hint must also be the tool tip; the action is not a widget and skips this.
    if (auto* widget = qobject_cast<QWidget*>(component))
        QCOMPARE(widget->toolTip(), hint);
}

void TestFormTextWalk::emptyStringsKeepDesignTexts()
{
    QWidget form;
    // Caption and hint are decided separately. Tag 1200 has string 2200 but no 1200, tag 1201 has
    // 1201 but no 2201, and tag 1300 has neither.
    auto* hintOnly = add<QLabel>(&form, "hintOnly", 1200, "L1");
    auto* captionOnly = add<QLabel>(&form, "captionOnly", 1201, "L2");
    SetHint(captionOnly, "design hint");
    auto* neither = add<QCheckBox>(&form, "neither", 1300, "C3");
    SetHint(neither, "kept");
    LoadComponentTexts(&form, rules());
    QCOMPARE(hintOnly->text(), QString("L1"));
    QCOMPARE(Hint(hintOnly), QString("only a hint"));
    QCOMPARE(captionOnly->text(), QString("only a caption"));
    QCOMPARE(Hint(captionOnly), QString("design hint"));
    QCOMPARE(neither->text(), QString("C3"));
    QCOMPARE(Hint(neither), QString("kept"));
}

// Tags below 1000 number preset buttons and fields; their texts belong to the program.
void TestFormTextWalk::smallTagsAreLeftAlone()
{
    QWidget form;
    // The table holds strings for 3, 1003, 999 and 1999, so looking up these tags would visibly
    // change the buttons. 999 is the last tag that is left alone.
    auto* preset = add<QRadioButton>(&form, "preset", 3, "87.50");
    auto* last = add<QRadioButton>(&form, "last", 999, "108.00");
    auto* untagged = add<QLabel>(&form, "untagged", 0, "1.");
    LoadComponentTexts(&form, rules());
    QCOMPARE(preset->text(), QString("87.50"));
    QCOMPARE(Hint(preset), QString());
    QCOMPARE(last->text(), QString("108.00"));
    QCOMPARE(untagged->text(), QString("1."));
}

void TestFormTextWalk::baseIsAddedToCaptionAndHintIds()
{
    QWidget form;
    SetTag(&form, 1600);
    auto* label = add<QLabel>(&form, "label", 1600);
    // Tag 1600 with base 100 gives caption 1700 and hint 2700. String 1600 reads "unbased" and
    // would show up if the base were left out.
    LoadFormTexts(&form, rules(100, false));
    QCOMPARE(form.windowTitle(), QString("Report"));
    QCOMPARE(label->text(), QString("Report"));
    QCOMPARE(Hint(label), QString("h-report"));
}

void TestFormTextWalk::formCaptionIsSetEvenFromEmpty()
{
    QWidget untitled;
    untitled.setWindowTitle("design");
    // The form has no tag and the table has no string 0, so the design title is replaced by an
    // empty one.
    LoadFormTexts(&untitled, rules());
    QCOMPARE(untitled.windowTitle(), QString());

    QWidget titled;
    // The lower limit of 1000 holds for components and not for the form itself: tag 5 is looked
    // up.
    SetTag(&titled, 5);
    LoadFormTexts(&titled, rules());
    QCOMPARE(titled.windowTitle(), QString("Form five"));
}

// A dialog parented to the form loads its own texts when it is created.
void TestFormTextWalk::childWindowsKeepTheirTexts()
{
    QWidget form;
    auto* dialog = new QDialog(&form);
    // String 1101 is in the table, so this label would turn into "Label" if the walk entered the
    // dialog. The label with the same tag on the form shows that the string does load.
    auto* inDialog = add<QLabel>(dialog, "inDialog", 1101, "mine");
    auto* onForm = add<QLabel>(&form, "onForm", 1101);
    LoadComponentTexts(&form, rules());
    QCOMPARE(inDialog->text(), QString("mine"));
    QCOMPARE(onForm->text(), QString("Label"));
    QVERIFY(!FormComponents(&form).contains(inDialog));
}

QTEST_MAIN(TestFormTextWalk)
#include "tst_vcl_formtexts.moc"
