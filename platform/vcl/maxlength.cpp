#include "platform/vcl/maxlength.h"

#include <QLineEdit>

#include <algorithm>

namespace plat {

namespace {

// Watches one edit. A change the user made arrives as textEdited, before textChanged
// reports it; the program's setText only raises textChanged. So mText is the text as it
// was before the user's change.
class MaxLengthGuard : public QObject
{
public:
    MaxLengthGuard(QLineEdit* edit, int maxLength)
        : QObject(edit), mEdit(edit), mMaxLength(maxLength), mText(edit->text())
    {
        // The edit's own text, not the signal's: after a cut the signal of the user's
        // change still carries the uncut text.
        connect(edit, &QLineEdit::textChanged, this, [this] { mText = mEdit->text(); });
        connect(edit, &QLineEdit::textEdited, this, &MaxLengthGuard::cut);
    }

private:
    // As the system's edit control inserts: what the user types or pastes may fill the
    // text up to the limit, counted after the selection it replaces has gone; beyond that
    // it is cut, and a text already longer keeps nothing of it. The inserted text ends at
    // the cursor; what follows the cursor is the unchanged end of the old text.
    void cut(const QString& text)
    {
        const qsizetype cursor = std::clamp<qsizetype>(mEdit->cursorPosition(), 0, text.size());
        const qsizetype tail = text.size() - cursor;
        if (tail > mText.size())
            return; // not an insertion before the cursor (an undo, say): nothing to judge
        // Where the insertion starts: after the longest beginning it shares with the old
        // text (a character typed over the same one changes nothing either way).
        qsizetype start = 0;
        const qsizetype startMax = std::min(cursor, mText.size() - tail);
        while (start < startMax && text.at(start) == mText.at(start))
            ++start;
        const qsizetype kept = start + tail; // of the old text
        const qsizetype fits = std::max<qsizetype>(0, mMaxLength - kept);
        const qsizetype inserted = cursor - start;
        if (inserted <= fits)
            return;
        QString shortened = text;
        shortened.remove(start + fits, inserted - fits);
        mEdit->setText(shortened);
        mEdit->setCursorPosition(int(start + fits));
    }

    QLineEdit* mEdit;
    int mMaxLength;
    QString mText;
};

} // namespace

void SetMaxLength(QLineEdit* edit, int maxLength)
{
    new MaxLengthGuard(edit, maxLength);
}

} // namespace plat
