// Linked into the sanitized engine and test binaries. Mesa unloads its driver
// when a display closes, and what a library keeps to the end of the process
// then reaches the leak check from a module without a name, which no
// suppression can match (tools/lsan.supp names the libraries whose allocations
// are not ours): in these binaries no library is unloaded.
extern "C" int dlclose(void*) { return 0; }
