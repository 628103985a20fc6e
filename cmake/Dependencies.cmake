# Every dependency is a Debian package; nothing is downloaded at build time.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
# The command line of the headless and picture front ends.
find_package(CLI11 REQUIRED CONFIG)

# GLM is header only; Debian's config file is enough.
find_package(glm REQUIRED CONFIG)

if(BAKELINE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BAKELINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
