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
  # AddressSanitizer's own advice: -O1 keeps the checks and halves the compile
  # time of -O2; line tables (-g1) are all a sanitizer report needs, and full
  # debug information doubles the code generation of coroutine-heavy units.
  # The tests' own programs and fakes are built at -O0: that halves their compile
  # time again, and their speed is not what the tests measure.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(telvio_options INTERFACE
      $<IF:$<BOOL:$<TARGET_PROPERTY:TELVIO_CODIGO_DE_TESTE>>,-O0,-O1> -g1)
  endif()
endif()
# QCoro's headers are system headers: keep their warnings out of ours.
function(telvio_warnings target)
  target_link_libraries(${target} PRIVATE telvio_options)
endfunction()

# telvio_codigo_de_teste(<target>): <target> is test code (see above).
function(telvio_codigo_de_teste target)
  set_target_properties(${target} PROPERTIES TELVIO_CODIGO_DE_TESTE ON)
endfunction()
