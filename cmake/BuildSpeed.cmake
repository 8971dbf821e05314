# Build speed. Every library and test program parses the same heavy headers (JSON, fmt,
# Bullet, GoogleTest): each big target compiles them once into a precompiled header and
# batches its sources into unity files; links go through a fast linker when the machine
# has one. DRIVETOWN_UNITY_BUILD=OFF builds file by file, to check each file's includes.
option(DRIVETOWN_UNITY_BUILD "Batch each big target's sources into unity files" ON)

include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" DRIVETOWN_LINKER_${linker})
  if(DRIVETOWN_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()

set(DRIVETOWN_COMMON_HEADERS
  <algorithm> <cmath> <cstdint> <functional> <memory> <optional> <string> <string_view>
  <vector> <nlohmann/json.hpp> <fmt/format.h> <btBulletDynamicsCommon.h>)

# drivetown_fast_build(target [TESTS]): precompiled common headers (GoogleTest's too for
# test programs) and unity batches for one target.
function(drivetown_fast_build target)
  cmake_parse_arguments(FAST "TESTS" "" "" ${ARGN})
  set(headers ${DRIVETOWN_COMMON_HEADERS})
  if(FAST_TESTS)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  if(DRIVETOWN_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()
