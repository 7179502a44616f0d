// Visits a std::variant with one lambda per alternative: std::visit(Overloaded{...}, value).
#pragma once

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Older compilers (Clang 14) do not deduce an aggregate's template arguments by themselves.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
