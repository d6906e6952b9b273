// Every form of both programs, made as the programs make them and with their texts and
// fonts (Arial, which the machine's fonts give with its metrics): each label's, push
// button's, check box's and radio button's text fits the room its control gives it.
#include "radiorig.h"
#include "setuprig.h"

#include "radio/aboutu.h"
#include "radio/editu.h"
#include "radio/ledmsg.h"
#include "radio/memorize.h"
#include "radio/mixermap.h"
#include "radio/setalrm.h"
#include "radio/small.h"
#include "radio/splashu.h"
#include "radio/wavedlg.h"
#include "setup/detectu.h"
#include "setup/reportu.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>


namespace {

// The text as drawn: "&" marks the mnemonic, "&&" stands for one.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The room a button gives its caption: inside its frame (and default frame) beside its
// icon, or right of its indicator.
int captionRoom(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.text = button->text();
    QStyle* style = button->style();
    if (qobject_cast<const QCheckBox*>(button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    if (qobject_cast<const QRadioButton*>(button))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - icon;
}

// "Form.Control "text": needs w×h, has w×h" for each text of form that its control cuts.
QStringList cutTexts(const QWidget* form)
{
    QStringList cuts;
    const auto report = [&](const QWidget* control, const QString& text, QSize needs, QSize has) {
        if (needs.width() > has.width() || needs.height() > has.height())
            cuts += QStringLiteral("%1.%2 \"%3\": needs %4x%5, has %6x%7")
                        .arg(form->objectName(), control->objectName(), text)
                        .arg(needs.width()).arg(needs.height()).arg(has.width()).arg(has.height());
    };
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const QString text = label->buddy() ? shownText(label->text()) : label->text();
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), flags, text);
        report(label, text, needed.size(), room.size());
    }
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        const bool captioned = qobject_cast<const QPushButton*>(button) || qobject_cast<const QCheckBox*>(button)
                               || qobject_cast<const QRadioButton*>(button);
        if (!captioned || button->text().isEmpty())
            continue;
        const QString text = shownText(button->text());
        const QFontMetrics metrics = button->fontMetrics();
        report(button, text, QSize(metrics.horizontalAdvance(text), metrics.height()),
               QSize(captionRoom(button), button->height()));
    }
    return cuts;
}

// Walks each form of a class as it is shown: forms whose texts are set just before.
template<typename Form>
class ShownForms : public QObject
{
public:
    ShownForms() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* form = qobject_cast<Form*>(watched)) {
                ++shown;
                cuts += cutTexts(form);
            }
        return false;
    }
    int shown = 0;
    QStringList cuts;
};

} // namespace

class TestTextsFit : public QObject
{
    Q_OBJECT
private slots:
    void radioForms();
    void setupForms();
};

void TestTextsFit::radioForms()
{
    RadioRig rig;
    radio::TMainForm& main = rig.start();
    QStringList cuts = cutTexts(&main);
    cuts += cutTexts(main.SmallForm);
    const auto add = [&cuts](QWidget* form) {
        cuts += cutTexts(form);
        delete form;
    };
    add(new radio::TAboutBox(*main.VarnelRadio, main.Radiou, &main));
    add(new radio::TFreqForm(&main));
    add(new radio::TEditForm(&main));
    add(new radio::TMixerMapFm({main.Radiou.RadioOutLine, main.Radiou.RadioInLine, main.Radiou.WaveOutLine}));
    add(new radio::TLEDMsgForm(main.RadioIni));
    add(new radio::TSplashForm());
    add(new radio::TWaveFormatDlg(main.Radiou));
    add(new radio::TSetAlarmForm(main.Radiou));
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
}

void TestTextsFit::setupForms()
{
    SetupRig rig;
    // The sound-card report with the texts of a machine without a sound device.
    rig.useAlsaSound();
    rig.useMissingInput();
    ShownForms<setup::TSoundCardReport> soundReports;
    // The list of the disk set: its names go into the dialog's texts.
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("Program=FM Radio"),
                   QStringLiteral("Version=Version 2.0"), QStringLiteral("DefaultDir=C:\\RADIO\\"), QStringLiteral("PMGroup=Radio")});
    QStringList cuts = cutTexts(&rig.create());
    QCOMPARE(soundReports.shown, 1);
    cuts += soundReports.cuts;
    // The report as the search's and as the crash report.
    for (const int16_t base : {0, 100}) {
        setup::TDetectForm report;
        setup::LoadFormStrings(&report, base);
        cuts += cutTexts(&report);
    }
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
}

SETUP_TEST_MAIN(TestTextsFit)
#include "tst_texts_fit.moc"
