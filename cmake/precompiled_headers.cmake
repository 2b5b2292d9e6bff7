# Precompiled headers: the standard library, JSON and the engine's object,
# reflection and world headers are in nearly every file, and GoogleTest in
# every test; parsing them once per build instead of once per file is most of
# a build's compile time. Two holders make them, one for the libraries and
# programs and one for the tests; every target with the same flags reuses
# theirs.
set(TW_PCH_HEADERS
  <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp>
  ${CMAKE_SOURCE_DIR}/platform/engine/object.h
  ${CMAKE_SOURCE_DIR}/platform/engine/reflect.h
  ${CMAKE_SOURCE_DIR}/platform/engine/world.h)

if(TW_PRECOMPILE_HEADERS)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tw_pch.cpp CONTENT "")
  # Compiled as tw_engine's dependents are, so that the headers read the same.
  function(tw_add_pch_holder name)
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/tw_pch.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE TW_DEVELOPMENT_BUILD=$<BOOL:${TW_DEVELOPMENT_BUILD}>)
    target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json ${ARGN})
    target_precompile_headers(${name} PRIVATE ${TW_PCH_HEADERS})
  endfunction()
  tw_add_pch_holder(tw_pch)
  if(TW_BUILD_TESTS)
    tw_add_pch_holder(tw_test_pch GTest::gtest)
    target_precompile_headers(tw_test_pch PRIVATE <gtest/gtest.h>)
  endif()
endif()

# tw_precompile_headers(target...): the libraries' and programs' headers.
function(tw_precompile_headers)
  if(TW_PRECOMPILE_HEADERS)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM tw_pch)
    endforeach()
  endif()
endfunction()

# tw_precompile_test_headers(target...): the same with GoogleTest.
function(tw_precompile_test_headers)
  if(TW_PRECOMPILE_HEADERS)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM tw_test_pch)
    endforeach()
  endif()
endfunction()
