# The subsystem folders, written once: the engine layer's (its store is built apart, by back end)
# and the game's. Sources, tests and benchmarks follow these lists.
set(BAKELINE_PLATFORM_FOLDERS core scene physics sequence tween particles ui input feedback audio analytics)
set(BAKELINE_GAME_FOLDERS flow player stack track money finish cafe shop feedback analytics)

# Project-wide compile settings and helpers.

add_library(bakeline_options INTERFACE)
# The product's own sources (not tests or benchmarks) are held to stricter warnings: shadowed
# names and conversions that may change a value or its sign. Emscripten's clang reads these
# switches differently, so the web build keeps the common set.
add_library(bakeline_strict INTERFACE)
if(NOT EMSCRIPTEN)
  target_compile_options(bakeline_strict INTERFACE -Wshadow -Wconversion -Wsign-conversion)
endif()
target_compile_options(bakeline_options INTERFACE -Wall -Wextra -Wpedantic)
if(BAKELINE_WERROR)
  target_compile_options(bakeline_options INTERFACE -Werror)
endif()
# g++ 12 at -O2 and above reports -Wrestrict on plain std::string concatenation (a known false
# positive of that compiler inside libstdc++); it is no finding of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(bakeline_options INTERFACE -Wno-restrict)
endif()
# The web preset compiles at -O2, not -O3: under node the wasm of -O2 sources runs some 3% fewer
# instructions once optimised and is 29 kB smaller (-O3's larger inlined and unrolled bodies cost
# more there than they gain).
# The web compiler leaves exception catching off unless asked; the level and settings readers
# catch parse errors, which must stay messages there too, not an abort. Catching is linked in
# everywhere and compiled only into the sources that catch (bakeline_web_catching_sources).
if(EMSCRIPTEN)
  target_link_options(bakeline_options INTERFACE -fexceptions)
  # Optimised across sources when linked: small accessors of the engine inline where they are used.
  target_compile_options(bakeline_options INTERFACE -flto)
  target_link_options(bakeline_options INTERFACE -flto)
endif()
if(BAKELINE_SANITIZE)
  target_compile_options(bakeline_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(bakeline_options INTERFACE -fsanitize=address,undefined)
endif()

# bakeline_add_sources(<target> <dir> [EXCLUDE <regex>...]): every .cpp of a folder (not recursive).
function(bakeline_add_sources target dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  target_sources(${target} PRIVATE ${sources})
endfunction()

# bakeline_add_test_dir(<name> <dir> LIBS <libs...>): one GoogleTest executable from every
# *Test.cpp of a folder, registered with CTest case by case.
function(bakeline_add_test_dir name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock bakeline_options)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
