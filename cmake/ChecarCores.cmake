# cmake -DALVO=<target> -DLISTA=<file of QML files> -DMARCA=<stamp> -P ChecarCores.cmake
# Fails, naming each file and line, when a QML file writes a colour literal
# (see Cores.cmake); touches MARCA otherwise.
cmake_minimum_required(VERSION 3.25)

# The colour names QML understands (the SVG ones), but "transparent", which
# is no colour a view could drift from.
set(nomes
  aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue
  blueviolet brown burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk
  crimson cyan darkblue darkcyan darkgoldenrod darkgray darkgreen darkgrey darkkhaki
  darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon darkseagreen
  darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink deepskyblue
  dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite
  gold goldenrod gray grey green greenyellow honeydew hotpink indianred indigo ivory khaki
  lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan
  lightgoldenrodyellow lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen
  lightskyblue lightslategray lightslategrey lightsteelblue lightyellow lime limegreen linen
  magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen
  mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream
  mistyrose moccasin navajowhite navy oldlace olive olivedrab orange orangered orchid
  palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum
  powderblue purple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell
  sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal
  thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen)

file(STRINGS ${LISTA} fontes)
set(erros "")
foreach(fonte ${fontes})
  file(READ ${fonte} texto)
  # One list item a line: what CMake reads as list syntax is set aside first.
  string(REPLACE "\\" "<barra>" texto "${texto}")
  string(REPLACE ";" "<pv>" texto "${texto}")
  string(REPLACE "[" "<ca>" texto "${texto}")
  string(REPLACE "]" "<cf>" texto "${texto}")
  string(REPLACE "\n" ";" linhas "${texto}")
  set(numero 0)
  set(emComentario OFF)
  foreach(linha IN LISTS linhas)
    math(EXPR numero "${numero} + 1")
    set(codigo "${linha}")
    # What a block comment covers, on this line and the lines it spans.
    set(livre "")
    while(NOT codigo STREQUAL "")
      if(emComentario)
        string(FIND "${codigo}" "*/" fim)
        if(fim EQUAL -1)
          set(codigo "")
        else()
          math(EXPR fim "${fim} + 2")
          string(SUBSTRING "${codigo}" ${fim} -1 codigo)
          set(emComentario OFF)
        endif()
      else()
        string(FIND "${codigo}" "/*" inicio)
        if(inicio EQUAL -1)
          string(APPEND livre "${codigo}")
          set(codigo "")
        else()
          string(SUBSTRING "${codigo}" 0 ${inicio} antes)
          string(APPEND livre "${antes} ")
          math(EXPR inicio "${inicio} + 2")
          string(SUBSTRING "${codigo}" ${inicio} -1 codigo)
          set(emComentario ON)
        endif()
      endif()
    endwhile()
    # A line comment starts a line or follows a blank; an address's "://" stays.
    string(REGEX REPLACE "^[ \t]*//.*$" "" livre "${livre}")
    string(REGEX REPLACE "[ \t]//.*$" "" livre "${livre}")
    # A translated text is words, whatever they spell.
    string(REGEX REPLACE "qsTr[ \t]*\\([ \t]*\"[^\"]*\"" "" livre "${livre}")
    string(TOLOWER "${livre}" livre)
    set(literal OFF)
    if(livre MATCHES "qt\\.(rgba|hsla|hsva|color)[ \t]*\\(" OR livre MATCHES "[\"']#[0-9a-f][0-9a-f][0-9a-f][0-9a-f]*[\"']")
      set(literal ON)
    else()
      string(REGEX MATCHALL "[\"'][a-z]+[\"']" palavras "${livre}")
      foreach(palavra ${palavras})
        string(REGEX REPLACE "[\"']" "" palavra "${palavra}")
        if(palavra IN_LIST nomes)
          set(literal ON)
        endif()
      endforeach()
    endif()
    if(literal)
      string(REPLACE "<pv>" ";" linha "${linha}")
      string(REPLACE "<ca>" "[" linha "${linha}")
      string(REPLACE "<cf>" "]" linha "${linha}")
      string(REPLACE "<barra>" "\\" linha "${linha}")
      string(STRIP "${linha}" linha)
      string(APPEND erros "\n  ${fonte}:${numero}: ${linha}")
    endif()
  endforeach()
endforeach()
if(erros)
  message(FATAL_ERROR "${ALVO} writes colours that are no role of Tema:${erros}\n"
    "Use a role of Tema (src/app/tema/Tema.h), Tema.comAlfa(Tema.x, a) for one at another opacity; "
    "a new colour gets a role there.")
endif()
file(TOUCH ${MARCA})
