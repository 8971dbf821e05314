// Run modes whose pieces are still landing; each says so and fails.
#include <cstdio>

#include "app/Run.h"

namespace app {

static int notYet(const char* what) {
    std::fprintf(stderr, "drivetown: %s is not built yet\n", what);
    return 1;
}

int runCarTest(const Options&) { return notYet("cartest"); }

}  // namespace app
