#pragma once

#include <string>

// The folder of this test process's channel logs ("main.log", "script.log", ...),
// opened by the tests' main before any test runs; empty in a death-test child.
const std::string& processLogFolder();
