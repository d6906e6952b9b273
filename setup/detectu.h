#pragma once

#include "setup/yesnodialog.h"

#include <memory>

class QLabel;
class QPlainTextEdit;

namespace Ui {
class TDetectForm;
}

namespace setup {

// The report with two memos that asks whether to go on: after a failed adapter search
// (the search's lines and the situations of COMERRn.TXT, texts by tag with base 0) and
// after a crashed run (the old log and SUGGESTn.TXT, base 100). Its texts come from
// LoadFormStrings; the memos are filled by whoever shows it.
class TDetectForm : public TYesNoDialog
{
    Q_OBJECT
public:
    explicit TDetectForm(QWidget* parent = nullptr);
    ~TDetectForm() override;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Label3 = nullptr;

private:
    std::unique_ptr<Ui::TDetectForm> ui;
};

} // namespace setup
