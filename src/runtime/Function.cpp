/*
 * Deletes a heap-allocated function; nothing may touch it afterwards.
 */
#include "runtime/Function.h"

namespace runtime {

void Function::destroy(const Function* function) {
    delete function;
}

} // namespace runtime
