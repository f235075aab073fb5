# What a view module may reach: the shell (telvio_ui) reaches no area, an area
# reaches the areas it links (directly or through one it links), and only the
# top module (telvio_app), which links every area, reaches itself. The engine
# (telvio_motor) and the stand-in TV host (telvio_tvhost) are checked the same
# way: the engine links neither the player nor the TV host, and the TV host
# links the engine only. A C++ source reaches an area by including
# "features/<area>/..." (the top module by "programa/...", the engine by
# "motor/...", the TV host by "platform/tvhost/mpv/..."), a QML file by
# importing Telvio.<Area> (Telvio.App, Telvio.Motor, Telvio.TvHost). The
# check runs at build time, again whenever one of the module's sources
# changes, and stops the build on the first module that reaches too far.
# A module that links itself back (the player and the TV host each linking
# the other, as they once did) stops the configure run.

set(TELVIO_CAMADAS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ChecarCamadas.cmake)

# The areas `alvo` links, directly or through an area it links, as their
# folder names; `areas` is every area's target.
function(_telvio_areas_ligadas alvo areas saida)
  set(vistos "")
  set(fila ${alvo})
  while(fila)
    list(POP_FRONT fila atual)
    get_target_property(diretas ${atual} LINK_LIBRARIES)
    get_target_property(publicas ${atual} INTERFACE_LINK_LIBRARIES)
    foreach(dep ${diretas} ${publicas})
      if(dep IN_LIST areas AND NOT dep IN_LIST vistos)
        list(APPEND vistos ${dep})
        list(APPEND fila ${dep})
      endif()
    endforeach()
  endwhile()
  list(TRANSFORM vistos REPLACE "^telvio_" "")
  set(${saida} ${vistos} PARENT_SCOPE)
endfunction()

# telvio_checar_camadas(<alvo> <proprio> <areas> <fontes>...): <alvo>'s
# sources, of the module named <proprio> ("" for the shell), reach only
# itself and the areas it links. Call once every link is declared.
function(telvio_checar_camadas alvo proprio areas)
  _telvio_areas_ligadas(${alvo} "${areas}" ligadas)
  if(NOT proprio STREQUAL "" AND proprio IN_LIST ligadas)
    list(REMOVE_ITEM ligadas ${proprio})
    list(TRANSFORM ligadas PREPEND telvio_)
    string(JOIN ", " ligadas ${ligadas})
    message(FATAL_ERROR "${alvo} links itself back through what it links (${ligadas}): "
      "move what both need to a module below them (as libmpv's engine is in telvio_motor).")
  endif()
  set(permitidas ${proprio} ${ligadas})
  string(JOIN "," permitidas ${permitidas})
  set(lista ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_camadas.txt)
  string(JOIN "\n" conteudo ${ARGN})
  # Written only when it changes, so a configure run alone reruns no check.
  file(CONFIGURE OUTPUT ${lista} CONTENT "${conteudo}\n")
  set(marca ${CMAKE_CURRENT_BINARY_DIR}/${alvo}_camadas.ok)
  add_custom_command(OUTPUT ${marca}
    COMMAND ${CMAKE_COMMAND} -DALVO=${alvo} -DPERMITIDAS=${permitidas} -DLISTA=${lista} -DMARCA=${marca}
            -P ${TELVIO_CAMADAS_SCRIPT}
    DEPENDS ${ARGN} ${lista} ${TELVIO_CAMADAS_SCRIPT}
    COMMENT "Checking which areas ${alvo} reaches"
    VERBATIM)
  add_custom_target(${alvo}_camadas DEPENDS ${marca})
  add_dependencies(${alvo} ${alvo}_camadas)
endfunction()
