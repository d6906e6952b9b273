#pragma once

#include <QString>

#include <utility>
#include <variant>

// How the platform's file and device calls report a failure: one value that holds the
// system's code and the text a message shows, so that no caller has to know whether an
// empty text, a false or a -1 means failure, and none can drop one unnoticed.
namespace plat {

// The code of a file whose content the platform refuses (a damaged wave file); the other
// codes are errno values and the file calls' own (kNotRegularFile).
constexpr int kBadContent = -2;

// A failure: an errno value or one of the platform's own codes (kNotRegularFile), and its
// text ("Permission denied", "The wave file's data cannot be read.").
struct Error
{
    int code = 0;
    QString text;
};

// Success, or the error that stopped the call.
class [[nodiscard]] Result
{
public:
    Result() = default;
    Result(Error error) : mError(std::move(error)), mFailed(true) {}

    bool IsOk() const { return !mFailed; }
    explicit operator bool() const { return IsOk(); }
    // 0 on success.
    int Code() const { return mError.code; }
    // Empty on success.
    const QString& Text() const { return mError.text; }
    const Error& Failure() const { return mError; }

private:
    Error mError;
    bool mFailed = false;
};

// A value, or the error that kept the call from making one.
template <typename T>
class [[nodiscard]] Expected
{
public:
    Expected(T value) : mState(std::move(value)) {}
    Expected(Error error) : mState(std::move(error)) {}

    bool IsOk() const { return mState.index() == 0; }
    explicit operator bool() const { return IsOk(); }
    // Only when IsOk().
    T& Value() { return std::get<0>(mState); }
    const T& Value() const { return std::get<0>(mState); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    int Code() const { return IsOk() ? 0 : std::get<1>(mState).code; }
    QString Text() const { return IsOk() ? QString() : std::get<1>(mState).text; }
    // Only when !IsOk().
    const Error& Failure() const { return std::get<1>(mState); }
    // The outcome without the value.
    Result Status() const { return IsOk() ? Result() : Result(std::get<1>(mState)); }

private:
    std::variant<T, Error> mState;
};

} // namespace plat
