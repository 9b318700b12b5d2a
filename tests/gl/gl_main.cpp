// The GL tests share the unit tests' main (tests/unit/test_main.cpp).

// Mesa keeps allocations of its unloaded driver to process exit; they are not
// the engine's and carry no stack to suppress them by, so leak checking is off
// in this binary.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
