#pragma once
// The browser build's libc++ converts only integers with <charconv>. The game also reads and writes
// floating-point numbers with it (content files, the command line, exact decimal due times), so the
// build includes this header in every file first: std::to_chars for float (the shortest text that
// reads back as the same float) and std::from_chars for float and double, with the standard's rules
// (no leading space or plus sign, no hex prefix, the exponent only where the format allows it, the
// value left alone on an error).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    char text[32];
    int n = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        n = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc()};
}

namespace skyway_charconv {
// The length of the number at `first` as from_chars reads it; 0 when there is none.
inline size_t Span(const char* first, const char* last, chars_format format) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const auto word = [&](const char* w) {
        const size_t n = std::strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        for (size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        return true;
    };
    if (word("infinity")) return static_cast<size_t>(p + 8 - first);
    if (word("inf") || word("nan")) return static_cast<size_t>(p + 3 - first);
    const char* digits = p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && *p >= '0' && *p <= '9') ++p;
        any = any || p > fraction;
    }
    if (!any) return 0;
    if (format != chars_format::fixed && p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        const char* exponent = e;
        while (e < last && *e >= '0' && *e <= '9') ++e;
        if (e > exponent) p = e;
    }
    return static_cast<size_t>(p - first);
}

template <typename T, typename Parse>
from_chars_result Read(const char* first, const char* last, T& value, chars_format format, Parse parse) {
    const size_t n = Span(first, last, format);
    if (n == 0) return {first, errc::invalid_argument};
    const std::string text(first, n);
    errno = 0;
    const T parsed = parse(text.c_str());
    if (errno == ERANGE) return {first + n, errc::result_out_of_range};
    value = parsed;
    return {first + n, errc()};
}
}  // namespace skyway_charconv

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return skyway_charconv::Read(first, last, value, format, [](const char* t) { return std::strtod(t, nullptr); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    return skyway_charconv::Read(first, last, value, format, [](const char* t) { return std::strtof(t, nullptr); });
}

}  // namespace std
