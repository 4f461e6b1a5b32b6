#pragma once

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavrilo::test {

// Puts the process in a locale that writes a decimal comma, as a German, French or Russian user's
// process is, for the scope's life; the destructor restores the locale it found. `active()` is false
// when the locale is not installed (tests skip then) or does not write "0,5".
class CommaLocale {
public:
    CommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return;
        char probe[8];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        active_ = std::strcmp(probe, "0,5") == 0;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

} // namespace tavrilo::test
