# Views write no colour literal: every colour is a role of Tema
# (src/app/tema/Tema.h), one at another opacity Tema.comAlfa(Tema.x, a). A
# module's QML files are checked at build time, again whenever one of them
# changes, and the build stops on the first module that writes a colour by
# name, by "#rgb" or by Qt.rgba (and its kin); "transparent" and comments
# are let through.

set(TELVIO_CORES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ChecarCores.cmake)

# telvio_checar_cores(<alvo> <fontes>...): the QML files among <alvo>'s
# sources write no colour literal. Sources given as whole paths.
function(telvio_checar_cores alvo)
  set(qml ${ARGN})
  list(FILTER qml INCLUDE REGEX "\\.qml$")
  if(NOT qml)
    return()
  endif()
  set(lista ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_cores.txt)
  string(JOIN "\n" conteudo ${qml})
  # Written only when it changes, so a configure run alone reruns no check.
  file(CONFIGURE OUTPUT ${lista} CONTENT "${conteudo}\n")
  set(marca ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_cores.ok)
  add_custom_command(OUTPUT ${marca}
    COMMAND ${CMAKE_COMMAND} -DALVO=${alvo} -DLISTA=${lista} -DMARCA=${marca}
            -P ${TELVIO_CORES_SCRIPT}
    DEPENDS ${qml} ${lista} ${TELVIO_CORES_SCRIPT}
    COMMENT "Checking that ${alvo}'s views write no colour literal"
    VERBATIM)
  add_custom_target(${alvo}_cores DEPENDS ${marca})
  add_dependencies(${alvo} ${alvo}_cores)
endfunction()
