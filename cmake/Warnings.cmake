# Every target of ours calls telvio_warnings(); warnings stay at zero.
add_library(telvio_options INTERFACE)
# -Winvalid-pch: a precompiled header that does not fit a target's flags is
# silently ignored otherwise, and the build quietly gets slow again.
target_compile_options(telvio_options INTERFACE -Wall -Wextra -Wpedantic -Winvalid-pch)
# The libraries are built as unity sources (see src/CMakeLists.txt): there every
# .cpp is an included file, and GCC's warning about file-local types used in a
# header's entities would fire on each coroutine of a source's own helpers.
if(TELVIO_UNITY)
  target_compile_options(telvio_options INTERFACE -Wno-subobject-linkage)
endif()
if(TELVIO_ASAN)
  # float-cast-overflow is not part of GCC's "undefined" group. The null and
  # alignment checks instrument every member access: they double the object
  # code and add a third to the compile time, for faults AddressSanitizer
  # already reports (a null dereference) or x86 does not have (alignment).
  set(telvio_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=null,alignment)
  target_compile_options(telvio_options INTERFACE ${telvio_sanitizers} -fno-omit-frame-pointer)
  target_link_options(telvio_options INTERFACE ${telvio_sanitizers})
  # Measured on this code base: -O0 compiles a coroutine-heavy unit 2.6 times
  # faster than -O1 (-O1 is itself twice as fast as -O2), and the tests, which
  # wait on sockets, timers and libmpv's own threads, barely notice the slower
  # code. Line tables (-g1) are all a sanitizer report needs; full debug
  # information doubles the code generation of coroutine-heavy units.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(telvio_options INTERFACE -O0 -g1)
  endif()
endif()
# QCoro's headers are system headers: keep their warnings out of ours.
function(telvio_warnings target)
  target_link_libraries(${target} PRIVATE telvio_options)
endfunction()


# telvio_unity(<target>): the target's own sources compile in batches (see TELVIO_UNITY).
function(telvio_unity target)
  if(TELVIO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
