// The ways the executable runs; each returns the process exit status.
#pragma once

#include <string>

#include "app/Options.h"

namespace app {

int runHeadless(const Options& o);  // 0 script done, 2 bad line, 1 other failure
// `commandLine` heads the run's log.
int runWindowed(const Options& o, const std::string& commandLine);
int runCheck(const Options& o);  // 0 all content valid, 1 problems printed
int runCarTest(const Options& o);

}  // namespace app
