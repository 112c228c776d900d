# The warnings the project's own code is compiled with, as errors: the
# launcher's sources, its tests and its benchmarks, never Qt's, GoogleTest's
# or the system's headers (those are included as system headers, which the
# compiler does not warn about).
#
# VELKRIN_STRICT_WARNINGS=OFF keeps the warnings but does not fail the build
# on them (for a packager whose compiler is newer and warns about more).
option(VELKRIN_STRICT_WARNINGS "Fail the build on a warning in the project's own code" ON)

add_library(velkrin_warnings INTERFACE)
target_compile_options(velkrin_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  $<$<BOOL:${VELKRIN_STRICT_WARNINGS}>:-Werror>
  # Two that GCC 12 gets wrong when it optimises (the release builds;
  # unoptimised it does not look), left out there: -Wrestrict, an
  # overlapping copy inside std::string's own code for "text" + std::string
  # (GCC bug 105651), and -Wmaybe-uninitialized, a std::optional<QString>
  # copied whole said to be read before it is set (GCC bug 80635).
  "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict;-Wno-maybe-uninitialized>")

# velkrin_apply_warnings(DIRECTORY...): gives velkrin_warnings to every target
# that compiles something and is defined in one of the folders (as added with
# add_subdirectory) or below them, except third-party code added from there
# (GoogleTest's own sources in the cross build live outside the project).
function(velkrin_apply_warnings)
  foreach(directory IN LISTS ARGN)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(source_dir ${target} SOURCE_DIR)
      string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/" position)
      if(position EQUAL 0 AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        target_link_libraries(${target} PRIVATE velkrin_warnings)
      endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    velkrin_apply_warnings(${subdirectories})
  endforeach()
endfunction()
