#pragma once

// What the browser build's toolchain (emscripten's libc++ 13 and its libc) lacks, in one place, so
// that the game's code is the same for every build. Included before everything else in every file
// of the browser build (-include), and by the <coroutine> stand-in beside it.

#ifdef __EMSCRIPTEN__

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __cplusplus
#include <bit>
#include <charconv>
#include <cmath>
#include <experimental/coroutine>
#include <string>
#include <system_error>

// C++20 coroutines: libc++ 13 has them under std::experimental only.
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std

// std::bit_cast: the compiler has it, libc++ 13 does not name it.
#ifndef __cpp_lib_bit_cast
_LIBCPP_BEGIN_NAMESPACE_STD
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
    return __builtin_bit_cast(To, from);
}
_LIBCPP_END_NAMESPACE_STD
#endif

// Floating-point <charconv>: declared nowhere in libc++ 13. These keep the standard's contract for
// the forms the game uses: no leading space or '+', "fixed" stops before an exponent, shortest
// round-trip digits when no precision is given. The C library's conversions run in the "C" locale.
_LIBCPP_BEGIN_NAMESPACE_STD

namespace web_compat {
template <typename T>
T parse(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float)) return strtof(text, end);
    else return strtod(text, end);
}

template <typename T>
from_chars_result fromChars(const char* first, const char* last, T& value, chars_format format) {
    std::string text(first, last);
    if (text.empty() || text[0] == '+' || isspace(static_cast<unsigned char>(text[0]))) return {first, errc::invalid_argument};
    // Hexadecimal is not the general form: "0x1" reads as 0 followed by "x1".
    std::size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    if (format == chars_format::fixed) {
        std::size_t exponent = text.find_first_of("eE");
        if (exponent != std::string::npos) text.resize(exponent);
    }
    errno = 0;
    char* end = nullptr;
    T parsed = parse<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

template <typename T>
to_chars_result written(char* first, char* last, const char* text) {
    std::size_t length = strlen(text);
    if (length > static_cast<std::size_t>(last - first)) return {last, errc::value_too_large};
    memcpy(first, text, length);
    return {first + length, errc{}};
}

template <typename T>
to_chars_result shortestScientific(char* first, char* last, T value) {
    char text[64];
    for (int precision = 0; precision <= 17; ++precision) {
        snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (parse<T>(text, nullptr) == value) break;
    }
    return written<T>(first, last, text);
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    return web_compat::fromChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return web_compat::fromChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    if (format != chars_format::scientific) {
        char text[64];
        snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return web_compat::written<float>(first, last, text);
    }
    return web_compat::shortestScientific(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    char text[512];
    snprintf(text, sizeof text, format == chars_format::fixed ? "%.*f" : "%.*e", precision, static_cast<double>(value));
    return web_compat::written<float>(first, last, text);
}
_LIBCPP_END_NAMESPACE_STD
#endif  // __cplusplus

// renameat2 with RENAME_NOREPLACE: the browser's file system has one process, so a check for the
// name before the rename is as good as the kernel's.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
static inline int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags) {
    struct stat seen;
    if ((flags & RENAME_NOREPLACE) && fstatat(toDirectory, to, &seen, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(fromDirectory, from, toDirectory, to);
}
#endif

#endif  // __EMSCRIPTEN__
