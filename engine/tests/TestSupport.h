#pragma once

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
