#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

// The program's error classes. Bad input raises one of these; the application's guard catches it
// at the event-handler boundary and shows its message in the error box.
class Exception : public std::exception
{
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}

    const std::string &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A text that is not an integer (see StrToInt).
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A floating-point operation that the program treats as a fault rather than a NaN or infinity.
class EMathError : public Exception
{
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

// The error box's text: the message with a full stop appended when its last character's code is
// above that of ".". Working on the last UTF-8 byte gives the same answer as on the last
// character, since every byte of a multi-byte character is above 0x7F.
std::string ErrorBoxText(std::string_view Message);
