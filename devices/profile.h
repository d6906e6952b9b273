#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

// Fired when a write of the key fails, with the file's name and the reason.
using TProfileWriteErrorEvent = std::function<void(QObject* Sender, const QString& FileName, const QString& Reason)>;

// One key of one INI file, read and written as text, integer or Boolean. Every access
// goes to the file (a read sees the file as it is now), so a key written by another
// program is seen at the next read. Nothing is read or written until Section, Entry and
// FileName are all set.
class TProfile : public QObject
{
    Q_OBJECT
public:
    explicit TProfile(QObject* owner = nullptr);

    QString DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString& value);
    QString Entry() const { return FEntry; }
    void SetEntry(const QString& value);
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& value);
    QString Section() const { return FSection; }
    void SetSection(const QString& value);

    bool GetState();
    void SetState(bool value);
    // The key's text, or DefaultText when the file, section or key is missing.
    QString GetText();
    // A failed write keeps what the file had and fires OnWriteError.
    void SetText(const QString& value);
    // The text as an integer; a text that is none gives 1 when it reads as true, else 0.
    int32_t GetValue();
    void SetValue(int32_t value);

    bool State() { return GetState(); }
    QString Text() { return GetText(); }
    int32_t Value() { return GetValue(); }

    // The owner's way to learn that a setting was not kept; unset, failures stay silent.
    TProfileWriteErrorEvent OnWriteError;

private:
    bool namesComplete() const;

    QString FDefaultText;
    QString FEntry;
    QString FFileName;
    QString FSection;
    // The last text read or successfully written; never used in place of the file.
    QString FText;
};

// True for "TRUE" and "YES" in any case of their ASCII letters, and for "1".
bool TextIsTrue(const QString& s);
// "True" or "False".
QString BoolText(bool b);
