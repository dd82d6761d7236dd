#pragma once

namespace sorinda::test {

// One visitor of a std::variant from a lambda for each alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Not every compiler deduces an aggregate's arguments yet.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace sorinda::test
