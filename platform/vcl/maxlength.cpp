#include "platform/vcl/maxlength.h"

#include <QLineEdit>

#include <algorithm>

namespace plat {

namespace {

// Watches one edit. A change the user made arrives as textEdited, before textChanged
// reports it; the program's setText only raises textChanged. So mLength is the length the
// text had before the user's change.
class MaxLengthGuard : public QObject
{
public:
    MaxLengthGuard(QLineEdit* edit, int maxLength)
        : QObject(edit), mEdit(edit), mMaxLength(maxLength), mLength(edit->text().size())
    {
        // The edit's own text, not the signal's: after a cut the signal of the user's
        // change still carries the uncut text.
        connect(edit, &QLineEdit::textChanged, this, [this] { mLength = mEdit->text().size(); });
        connect(edit, &QLineEdit::textEdited, this, &MaxLengthGuard::cut);
    }

private:
    // The text may keep a length it already had, but grows no further than the limit:
    // what was typed or pasted beyond that is cut. The cursor ends the inserted text,
    // which is at least as long as the excess.
    void cut(const QString& text)
    {
        const qsizetype excess = text.size() - std::max<qsizetype>(mMaxLength, mLength);
        if (excess <= 0)
            return;
        const int cursor = mEdit->cursorPosition();
        const qsizetype from = std::max<qsizetype>(0, cursor - excess);
        QString kept = text;
        kept.remove(from, excess);
        mEdit->setText(kept);
        mEdit->setCursorPosition(int(from));
    }

    QLineEdit* mEdit;
    int mMaxLength;
    qsizetype mLength;
};

} // namespace

void SetMaxLength(QLineEdit* edit, int maxLength)
{
    new MaxLengthGuard(edit, maxLength);
}

} // namespace plat
