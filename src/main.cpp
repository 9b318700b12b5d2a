/*
 * Hands the command line to runEngine, whose result becomes the exit code.
 */
#include "startup.hpp"

int main(int argc, char** argv) { return runEngine(argc, argv); }
