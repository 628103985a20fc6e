# The browser build (Emscripten): its toolchain sees none of the host's packages, so the header-only
# libraries the game uses come from the host's include folder through one narrow folder per library
# in the build tree (links to /usr/include/<name>, never /usr/include itself, whose C library headers
# would shadow the toolchain's). SQLite, GLFW, CLI11 and the test libraries are not used on the web.
set(BAKELINE_HOST_INCLUDE "/usr/include" CACHE PATH "Where the host's header-only libraries live")
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")

# bakeline_web_header_library(<target> <folder under BAKELINE_HOST_INCLUDE> [definitions...])
function(bakeline_web_header_library target folder)
  set(source "${BAKELINE_HOST_INCLUDE}/${folder}")
  if(NOT IS_DIRECTORY "${source}")
    message(FATAL_ERROR "The web build needs the headers of ${target} in ${source} (tools/install-deps.sh installs them)")
  endif()
  file(CREATE_LINK "${source}" "${web_include}/${folder}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
  endif()
endfunction()

bakeline_web_header_library(glm::glm glm)
bakeline_web_header_library(nlohmann_json::nlohmann_json nlohmann)
# fmt's compiled part is built into every unit that needs it; there is no library to link. Its
# digit grouping is fixed (the game formats nothing by locale), so no locale code comes with it.
bakeline_web_header_library(fmt::fmt fmt FMT_HEADER_ONLY "FMT_STATIC_THOUSANDS_SEPARATOR=','")
# stb_truetype and stb_image_write; render/model/ compiles their implementation itself.
bakeline_web_header_library(bakeline_stb stb)

# Debian's toolchain runs its JavaScript optimiser with the system's node, which finds the modules
# it needs (acorn) only through NODE_PATH; every link gets it, however the build is started.
set(BAKELINE_NODE_PATH "/usr/share/nodejs" CACHE PATH "Folder of the node modules the web linker's optimiser needs")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${BAKELINE_NODE_PATH}")

# Exception catching costs the browser build dearly wherever it is compiled in: every call that may
# throw inside a function with something to clean up goes out through JavaScript and back. Only the
# sources that catch need it (parse errors of level and settings files become messages there); the
# rest is built without, so a throw passes through them to the catch unhindered (their frames are
# just left). bakeline_web_catching_sources(<target>...) finds those sources by their `catch (`.
function(bakeline_web_catching_sources)
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
      file(STRINGS "${path}" catches REGEX "catch \\(")
      if(catches)
        set_property(SOURCE "${path}" DIRECTORY "${folder}" APPEND PROPERTY COMPILE_OPTIONS -fexceptions)
      endif()
    endforeach()
  endforeach()
endfunction()
