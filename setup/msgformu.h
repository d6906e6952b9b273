#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class TMsgForm;
}

namespace setup {

class TMsgForm;

// The progress window while the adapter search runs, none otherwise.
extern TMsgForm* MsgForm;

// The search's progress: a borderless aqua box in the middle of the screen with two lines.
// Each change is painted at once, since the search only processes messages in its waits.
class TMsgForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMsgForm(QWidget* parent = nullptr);
    ~TMsgForm() override;

    void ShowLines(const QString& Line1, const QString& Line2);
    void ShowLine2(const QString& Line2);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLine(QLabel* label, const QString& text);

    std::unique_ptr<Ui::TMsgForm> ui;
};

} // namespace setup
