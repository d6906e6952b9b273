#pragma once

#include "setup/yesnodialog.h"

#include <memory>

class QLabel;

namespace Ui {
class TSoundCardReport;
}

namespace setup {

// The sound-card test's report: what failed, what that means for the radio program's
// level meter and recorder, and whether to go on. The test sets every text.
class TSoundCardReport : public TYesNoDialog
{
    Q_OBJECT
public:
    explicit TSoundCardReport(QWidget* parent = nullptr);
    ~TSoundCardReport() override;

    QLabel* Label3 = nullptr; // the first error message
    QLabel* Label4 = nullptr; // the second one, or the explanation
    QLabel* Label1 = nullptr; // the explanation
    QLabel* Label2 = nullptr; // the question

private:
    std::unique_ptr<Ui::TSoundCardReport> ui;
};

} // namespace setup
