#include "core/base/errors.h"

namespace sorinda {

namespace {
std::string Quoted(std::string_view text, std::string_view tail)
{
    std::string s = "'";
    s += text;
    s += "' ";
    s += tail;
    return s;
}
}  // namespace

EConvertError EConvertError::NotAFloat(std::string_view text)
{
    return EConvertError(Quoted(text, "は浮動小数点数ではありません"));
}

EConvertError EConvertError::NotAnInteger(std::string_view text)
{
    return EConvertError(Quoted(text, "は整数ではありません"));
}

EOverflow::EOverflow() : Exception("浮動小数点数のオーバーフロー") {}

EZeroDivide::EZeroDivide() : Exception("ゼロによる除算") {}

EIniFileException::EIniFileException(std::string_view path)
    : Exception(std::string(path) + " に書き込めません")
{
}

EIniFileException::EIniFileException(std::string_view path, std::string_view reason)
    : Exception(std::string(path) + " に書き込めません" +
                (reason.empty() ? "" : " (" + std::string(reason) + ")"))
{
}

EIniReadError::EIniReadError(std::string_view path, std::string_view reason)
    : EIniReadError(path, path, reason)
{
}

EIniReadError::EIniReadError(std::string_view path, std::string_view file, std::string_view reason)
    : Exception(std::string(path) + " を読み込めません (" + std::string(reason) + ")"),
      reason_(reason),
      file_(file)
{
}

std::string DisplayMessage(std::string_view message)
{
    std::string s(message);
    // In UTF-8 every byte of a non-ASCII character is above 0x7F, so comparing
    // the last byte decides as comparing the character's first byte would.
    if (!s.empty() && static_cast<unsigned char>(s.back()) > '.') s += '.';
    return s;
}

}  // namespace sorinda
