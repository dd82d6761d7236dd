#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sorinda {

// Every error the user can see; the message is UTF-8 and is shown as it stands
// (the exception display adds the closing full stop).
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    // "'%s' は浮動小数点数ではありません"
    static EConvertError NotAFloat(std::string_view text);
    // "'%s' は整数ではありません"
    static EConvertError NotAnInteger(std::string_view text);
};

class EOverflow : public Exception {
public:
    EOverflow();  // "浮動小数点数のオーバーフロー"
};

class EZeroDivide : public Exception {
public:
    EZeroDivide();  // "ゼロによる除算"
};

class EIniFileException : public Exception {
public:
    explicit EIniFileException(std::string_view path);  // "%s に書き込めません"
    // "%s に書き込めません (%s)", or without the reason when it is empty.
    EIniFileException(std::string_view path, std::string_view reason);
};

// A settings file that is there but cannot be taken in.
class EIniReadError : public Exception {
public:
    EIniReadError(std::string_view path, std::string_view reason);  // "%s を読み込めません (%s)"
    // The same, for the file at `file` that `path` leads to through its links.
    EIniReadError(std::string_view path, std::string_view file, std::string_view reason);
    const std::string& Reason() const { return reason_; }
    const std::string& File() const { return file_; }

private:
    std::string reason_;
    std::string file_;
};

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

class EClipboardException : public Exception {
public:
    using Exception::Exception;
};

// The text the exception display shows: a full stop is added when the last
// character sorts after "." (so every message ending in Japanese gets one).
std::string DisplayMessage(std::string_view message);

}  // namespace sorinda
