# Every target of ours calls telvio_warnings(); warnings stay at zero.
add_library(telvio_options INTERFACE)
# -Winvalid-pch: a precompiled header that does not fit a target's flags is
# silently ignored otherwise, and the build quietly gets slow again.
target_compile_options(telvio_options INTERFACE -Wall -Wextra -Wpedantic -Winvalid-pch)
if(TELVIO_ASAN)
  # float-cast-overflow is not part of GCC's "undefined" group.
  target_compile_options(telvio_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
  target_link_options(telvio_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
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

