// Visits a std::variant with one lambda per alternative: std::visit(Overloaded{...}, value), and
// names the alternatives a visit leaves alone (Ignoring) instead of a catch-all, so that a new
// alternative fails to compile where no one has decided about it yet.
#pragma once

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Older compilers (Clang 14) do not deduce an aggregate's template arguments by themselves.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// One alternative a visit leaves alone, answering a value-initialised Result (false for a bool,
// nothing for void).
template <class Result, class Ignored>
struct IgnoringOne {
    Result operator()(const Ignored&) const { return Result(); }
};
// The alternatives a visit leaves alone, named one by one: Ignoring<void, intent::Release>{}.
template <class Result, class... Ignored>
struct Ignoring : IgnoringOne<Result, Ignored>... {
    using IgnoringOne<Result, Ignored>::operator()...;
};
