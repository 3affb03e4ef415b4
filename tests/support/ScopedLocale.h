#pragma once
// Switches one category of the C library's locale for one test and restores it afterwards.

#include <clocale>
#include <string>

namespace pyxa::test {

class ScopedLocale {
public:
    ScopedLocale(int category, const char* name) : FCategory(category), FPrevious(std::setlocale(category, nullptr))
    {
        FActive = std::setlocale(category, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(FCategory, FPrevious.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Active() const { return FActive; }

private:
    int FCategory;
    std::string FPrevious;
    bool FActive = false;
};

}  // namespace pyxa::test
