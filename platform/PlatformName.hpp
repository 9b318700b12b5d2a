#pragma once

// The platform word: os.name, the "OS:" log line and the hardware compatibility
// lookup all name the platform with it.
extern const char* const platformName;
