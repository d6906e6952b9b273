#pragma once

#include <QPushButton>

#include <functional>

// A push button that reports the press and the release of any mouse button, as the step
// buttons need for their auto-repeat. The release is reported also when the button was
// disabled while held, so that a held step always learns that it has ended.
class TBitBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseUp;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
