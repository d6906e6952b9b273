#include "radio/editu.h"

#include "devices/radiocom.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/captionfit.h"
#include "platform/vcl/formtexts.h"
#include "platform/vcl/position.h"
#include "platform/vcl/tags.h"
#include "radio/dialogframe.h"
#include "radio/formtexts.h"
#include "radio/presetdialog.h"
#include "ui_editu.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

#include <cfloat>
#include <cmath>

namespace radio {

namespace {

// Tags 1 to 10 are the frequency fields of buttons 1 to 10, 11 to 20 their names.
constexpr int kLastFreqTag = 10;
constexpr int kLastFieldTag = 20;

// The keys the system's dialog handling takes before a field sees them as characters.
bool isDialogKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// A frequency as presets hold it, in single precision; a number beyond that range is
// refused as the class library refuses it when it stores the value.
float toPresetFreq(double value)
{
    if (std::fabs(value) > FLT_MAX)
        throw plat::Exception(QStringLiteral("Floating point overflow"));
    return float(value);
}

} // namespace

TEditForm::TEditForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TEditForm>())
{
    ui->setupUi(this);
    SetUpDialogFrame(this, ui->BitBtn1, ui->BitBtn2);
    for (QObject* component : plat::FormComponents(this)) {
        auto* field = qobject_cast<QLineEdit*>(component);
        const int tag = plat::Tag(component);
        if (!field || tag < 1 || tag > kLastFieldTag)
            continue;
        mFields.append(field);
        if (tag <= kLastFreqTag)
            field->installEventFilter(this);
        else
            SetUpAliasEdit(field);
    }
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

TEditForm::~TEditForm() = default;

void TEditForm::SetPresetPage(const std::array<float, 10>& freqs, const std::array<QString, 10>& aliases)
{
    mFreqs = freqs;
    mAliases = aliases;
}

void TEditForm::FormCreate()
{
    LoadFormTexts(this);
    plat::WidenForCaption(this);
}

void TEditForm::FormShow()
{
    for (QLineEdit* field : mFields) {
        const int tag = plat::Tag(field);
        if (tag <= kLastFreqTag)
            field->setText(PresetFreqText(mFreqs[tag - 1]));
        else
            field->setText(mAliases[tag - kLastFreqTag - 1]);
        field->setCursorPosition(0); // a long name shows its beginning
    }
}

void TEditForm::BitBtn1Click()
{
    // Every field is converted before any is taken: a frequency that is no number shows
    // the conversion error and leaves the dialog open with the page as it was. That covers
    // the field the click on OK has just left, so its own check would only repeat the box.
    ++mOkPresses;
    std::array<float, 10> freqs = mFreqs;
    std::array<QString, 10> aliases = mAliases;
    for (QLineEdit* field : mFields) {
        const int tag = plat::Tag(field);
        if (tag > kLastFreqTag) {
            aliases[tag - kLastFreqTag - 1] = field->text().left(kPresetAliasMax);
            continue;
        }
        try {
            freqs[tag - 1] = toPresetFreq(plat::StrToFloat(field->text()));
        } catch (const plat::Exception& e) {
            plat::ShowException(e);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    mFreqs = freqs;
    mAliases = aliases;
    accept();
}

bool TEditForm::Edit1KeyPress(QChar key)
{
    return key == QChar(8) || key == u',' || key == u'.' || (key >= u'0' && key <= u'9');
}

void TEditForm::Edit1Exit(QLineEdit* field)
{
    double f;
    try {
        f = plat::StrToFloat(field->text());
    } catch (const plat::EConvertError& e) {
        plat::ShowException(e);
        return;
    }
    if (f < BandMinFreq || f > BandMaxFreq) {
        plat::MessageDlg(QStringLiteral("Frequency should be in the range (")
                             + plat::Format(QStringLiteral("%4.1f~%4.1f"), {BandMinFreq, BandMaxFreq})
                             + QStringLiteral(" MHz)."),
                         plat::TMsgDlgType::mtWarning, plat::mbOK);
        field->setFocus();
    }
}

void TEditForm::queueExitCheck(QLineEdit* field)
{
    QMetaObject::invokeMethod(
        this, [this, field = QPointer<QLineEdit>(field), okPresses = mOkPresses] {
            if (field && isVisible() && okPresses == mOkPresses)
                Edit1Exit(field);
        },
        Qt::QueuedConnection);
}

void TEditForm::showEvent(QShowEvent* event)
{
    // A window system's own show (a restore) is no new showing of the dialog.
    if (!event->spontaneous()) {
        FormShow();
        plat::CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && mExitAfterClick) {
        qApp->removeEventFilter(this);
        queueExitCheck(mExitAfterClick);
        mExitAfterClick = nullptr;
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || !mFields.contains(field))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that type no character (arrows, Delete, Home) and the dialog's own keys pass.
        if (key->text().isEmpty() || isDialogKey(key) || key->key() == Qt::Key_Delete)
            return false;
        return !Edit1KeyPress(key->text().at(0));
    }
    if (event->type() == QEvent::FocusOut) {
        // Only leaving the field for another control of this dialog counts, not the
        // dialog losing the activation (to the warning box itself, for one).
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason) {
            // A box must not open in the middle of a click: the click completes first,
            // and a click that closes the dialog leaves nothing to check.
            mExitAfterClick = field;
            qApp->installEventFilter(this);
        } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            queueExitCheck(field);
        }
    }
    return false;
}

} // namespace radio
