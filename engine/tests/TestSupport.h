#pragma once

#include <ctime>
#include <ostream>
#include <string>

#include "DateCn.h"

inline TDateTime D(unsigned y, unsigned m, unsigned d)
{
    return MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d));
}

// Readable failure output for UTF-16 texts.
inline std::string U8(const std::u16string& s) { return ToUtf8(s); }

// Catches what `expr` raises as EConvertError and yields its message in UTF-8;
// "no error" when nothing is raised.
#define CONVERT_ERROR_OF(expr)                          \
    [&]() -> std::string {                              \
        try {                                           \
            (void)(expr);                               \
        } catch (const EConvertError& e) {              \
            return e.what();                            \
        }                                               \
        return "no error";                              \
    }()

// The C library's own reading of a day by a strftime(3) format ("%G-W%V",
// "%V", "%u"): an implementation to check the engine's against.
inline std::string Strftime(TDateTime date, const char* format)
{
    const DateParts p = SplitDate(date);
    std::tm tm{};
    tm.tm_year = p.Year - 1900;
    tm.tm_mon = p.Month - 1;
    tm.tm_mday = p.Day;
    tm.tm_hour = 12;
    timegm(&tm);  // fills in the weekday and the day of the year
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}
