#pragma once

// Settings of a test's own that are the engine's current settings (conf) while
// it lives; the settings before come back afterwards.

#include "conf.hpp"

struct CurrentConf {
    Conf settings;
    Conf* saved = conf;
    CurrentConf() { conf = &settings; }
    ~CurrentConf() { conf = saved; }
    CurrentConf(const CurrentConf&) = delete;
    CurrentConf& operator=(const CurrentConf&) = delete;
};
