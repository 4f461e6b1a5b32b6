#pragma once

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>

namespace qlet {

// snprintf into a string with the C locale's numbers: texts that programs read back (logs as CSV, a
// snapshot's settings) keep a decimal point whatever LC_NUMERIC the process took from the user.
template <class... Args> std::string printedWithPoint(const char* format, Args... args) {
    static const locale_t cNumbers = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const locale_t userLocale = uselocale(cNumbers);
    std::string text;
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length > 0) {
        text.resize(std::size_t(length) + 1);
        std::snprintf(text.data(), text.size(), format, args...);
        text.pop_back();
    }
    uselocale(userLocale);
    return text;
}

} // namespace qlet
