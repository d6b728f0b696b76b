#pragma once

#include <clocale>

namespace ferrovane {

/// While one lives, this thread reads and prints numbers with a decimal point, whatever the user's locale.
class CLocale {
public:
    CLocale() : previous_(uselocale(plain())) {}
    ~CLocale() { uselocale(previous_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t plain()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }

    locale_t previous_;
};

} // namespace ferrovane
