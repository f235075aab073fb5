# Every target of ours calls telvio_warnings(); warnings stay at zero.
add_library(telvio_options INTERFACE)
target_compile_options(telvio_options INTERFACE -Wall -Wextra -Wpedantic)
if(TELVIO_ASAN)
  target_compile_options(telvio_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(telvio_options INTERFACE -fsanitize=address,undefined)
endif()
# QCoro's headers are system headers: keep their warnings out of ours.
function(telvio_warnings target)
  target_link_libraries(${target} PRIVATE telvio_options)
endfunction()
