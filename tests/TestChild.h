#pragma once

// A test binary started again as a child process of one of its own tests: `<binary> --child NAME` runs the
// entry registered under NAME in place of the tests. An entry may use the assertions; the child exits
// with 1 when one failed, 0 otherwise, and 2 for a name no entry has.
//
//     TEST_CHILD(SavesAndExits) { ... }
namespace testchild {

using Entry = void (*)();
// Registers an entry under a name; the value only lets registration run at static initialisation.
bool add(const char* name, Entry entry);
// The option that selects a child in place of the tests.
inline constexpr const char* option = "--child";

} // namespace testchild

#define TEST_CHILD(name)                                                                                     \
    void name##ChildEntry();                                                                                 \
    [[maybe_unused]] const bool name##ChildAdded = ::testchild::add(#name, &name##ChildEntry);               \
    void name##ChildEntry()
