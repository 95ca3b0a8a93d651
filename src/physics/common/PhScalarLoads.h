#pragma once

// For a solver step whose bodies were just written by the step before it: g++ otherwise pairs
// neighbouring fields into one wide load, and a wide load over two narrow stores waits for both to
// retire instead of taking their values on the way. Other compilers keep their own choices.
#if defined(__GNUC__) && !defined(__clang__)
#define PH_SCALAR_LOADS __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define PH_SCALAR_LOADS
#endif
