#pragma once
// A tour state's window as the pictures draw it: its language, its size, and a data folder of
// the same name every time (the name shows in some notices, so pictures stay comparable).

#include "harness.h"

namespace nbtest {

inline HarnessOptions tourWindow(const char* lang, int width = 1080, int height = 1920) {
    HarnessOptions o;
    o.lang = lang;
    o.sameDataDirName = true;
    o.width = width;
    o.height = height;
    return o;
}

}  // namespace nbtest
