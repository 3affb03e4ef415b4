#pragma once
// Test listings and failure messages show a case of a table by its Name or Label, not by its
// bytes. GoogleTest finds PrintTo by argument-dependent lookup, which searches only the case's
// own namespace (often an anonymous one): bring it there with `using test::PrintTo;`.

#include <ostream>

namespace pyxa::test {

template <typename Case>
concept CaseWithName = requires(const Case& c, std::ostream& out)
{
    out << c.Name;
};

template <typename Case>
concept CaseWithLabel = requires(const Case& c, std::ostream& out)
{
    out << c.Label;
};

template <typename Case>
    requires CaseWithName<Case> || CaseWithLabel<Case>
void PrintTo(const Case& c, std::ostream* out)
{
    if constexpr (CaseWithName<Case>)
        *out << c.Name;
    else
        *out << c.Label;
}

}  // namespace pyxa::test
