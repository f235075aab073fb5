# cmake -DRAIZ=<source tree> -DTRABALHO=<scratch folder> -DGERADOR=<generator> -P TesteCamadas.cmake
# The layer check refuses a module that reaches above itself and a pair of
# modules that link each other, and lets the allowed directions through.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${TRABALHO})
file(MAKE_DIRECTORY ${TRABALHO})
set(falhas "")

# caso(<name> <allowed, comma-separated> <file name> <line> <expected: ok|refused>)
function(caso nome permitidas arquivo linha esperado)
  set(pasta ${TRABALHO}/${nome})
  file(MAKE_DIRECTORY ${pasta})
  file(WRITE ${pasta}/${arquivo} "${linha}\n")
  file(WRITE ${pasta}/lista.txt "${pasta}/${arquivo}\n")
  file(REMOVE ${pasta}/ok)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DALVO=telvio_teste -DPERMITIDAS=${permitidas} -DLISTA=${pasta}/lista.txt
            -DMARCA=${pasta}/ok -P ${RAIZ}/cmake/ChecarCamadas.cmake
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE erro)
  if(esperado STREQUAL "ok" AND (NOT rc EQUAL 0 OR NOT EXISTS ${pasta}/ok))
    set(falhas "${falhas}\n  ${nome}: refused: ${erro}" PARENT_SCOPE)
  elseif(esperado STREQUAL "refused" AND (rc EQUAL 0 OR EXISTS ${pasta}/ok OR NOT erro MATCHES "${arquivo}"))
    set(falhas "${falhas}\n  ${nome}: let through (${rc}): ${erro}" PARENT_SCOPE)
  endif()
endfunction()

caso(motor_inclui_player motor M.cpp "#include \"features/player/PlayerScreen.h\"" refused)
caso(motor_inclui_tvhost motor M.cpp "#include \"platform/tvhost/mpv/TvNativeView.h\"" refused)
caso(motor_importa_player motor M.qml "import Telvio.Player" refused)
caso(motor_importa_tvhost motor M.qml "import Telvio.TvHost" refused)
caso(motor_inclui_nucleo motor M.cpp "#include \"core/async/Promessa.h\"" ok)
caso(motor_inclui_proprio motor M.cpp "#include \"motor/NucleoMpv.h\"" ok)
caso(tvhost_inclui_player "tvhost,motor" T.cpp "#include \"features/player/PlayerScreen.h\"" refused)
caso(tvhost_inclui_motor "tvhost,motor" T.cpp "#include \"motor/VideoMpv.h\"" ok)
caso(shell_inclui_motor "" S.cpp "#include \"motor/MotorMpv.h\"" refused)
caso(player_inclui_tvhost "player,motor,tvhost" P.cpp "#include \"platform/tvhost/mpv/TvNativeView.h\"" ok)
caso(player_importa_motor "player,motor,tvhost" P.qml "import Telvio.Motor" ok)

# The modules as src/CMakeLists.txt links them, and then with the TV host
# linking the player back.
function(projeto nome ciclo esperado)
  set(pasta ${TRABALHO}/${nome})
  file(MAKE_DIRECTORY ${pasta}/fonte)
  file(WRITE ${pasta}/fonte/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(camadas NONE)
include(${RAIZ}/cmake/Camadas.cmake)
foreach(m motor tvhost player)
  add_library(telvio_\${m} INTERFACE)
endforeach()
target_link_libraries(telvio_tvhost INTERFACE telvio_motor)
target_link_libraries(telvio_player INTERFACE telvio_motor telvio_tvhost)
if(${ciclo})
  target_link_libraries(telvio_tvhost INTERFACE telvio_player)
endif()
foreach(m motor tvhost player)
  telvio_checar_camadas(telvio_\${m} \${m} \"telvio_motor;telvio_tvhost;telvio_player\")
endforeach()
")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${pasta}/fonte -B ${pasta}/build -G ${GERADOR}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE erro)
  if(esperado STREQUAL "ok" AND NOT rc EQUAL 0)
    set(falhas "${falhas}\n  ${nome}: refused: ${erro}" PARENT_SCOPE)
  elseif(esperado STREQUAL "refused" AND (rc EQUAL 0 OR NOT erro MATCHES "telvio_tvhost links itself back"))
    set(falhas "${falhas}\n  ${nome}: let through (${rc}): ${erro}" PARENT_SCOPE)
  endif()
endfunction()

projeto(sem_ciclo OFF ok)
projeto(tvhost_liga_player ON refused)

if(falhas)
  message(FATAL_ERROR "The layer check answered wrongly:${falhas}")
endif()
