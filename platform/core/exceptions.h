#pragma once

#include <QString>

#include <exception>
#include <string>

namespace plat {

// Base of the exceptions that the programs raise and the error box shows.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : mMessage(std::move(message)), mUtf8(mMessage.toStdString()) {}
    const QString& Message() const { return mMessage; }
    const char* what() const noexcept override { return mUtf8.c_str(); }

private:
    QString mMessage;
    std::string mUtf8;
};

// A text that is no number.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A file could not be read or written.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};

// The class library's error box for an exception that nothing caught: an error icon, OK,
// the message as plain text.
void ShowException(const std::exception& e);

} // namespace plat
