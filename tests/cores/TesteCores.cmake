# cmake -DRAIZ=<source tree> -DTRABALHO=<scratch folder> -P TesteCores.cmake
# The colour check refuses a view that writes a colour by name, by "#rgb" or
# through Qt.rgba, naming its line, and lets roles of Tema, "transparent",
# comments and the files still waiting to be mended through.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${TRABALHO})
file(MAKE_DIRECTORY ${TRABALHO})
set(falhas "")

# caso(<name> <QML text> <expected: ok|refused> [<line it names>])
function(caso nome texto esperado)
  set(pasta ${TRABALHO}/${nome})
  file(MAKE_DIRECTORY ${pasta})
  set(arquivo ${pasta}/Vista.qml)
  file(WRITE ${arquivo} "import QtQuick\nimport Telvio\n${texto}\n")
  file(WRITE ${pasta}/lista.txt "${arquivo}\n")
  file(REMOVE ${pasta}/ok)
  set(linha "${ARGN}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DALVO=telvio_teste -DLISTA=${pasta}/lista.txt -DMARCA=${pasta}/ok
            -P ${RAIZ}/cmake/ChecarCores.cmake
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE erro)
  if(esperado STREQUAL "ok" AND (NOT rc EQUAL 0 OR NOT EXISTS ${pasta}/ok))
    set(falhas "${falhas}\n  ${nome}: refused: ${erro}" PARENT_SCOPE)
  elseif(esperado STREQUAL "refused" AND (rc EQUAL 0 OR EXISTS ${pasta}/ok OR NOT erro MATCHES "Vista.qml:${linha}"))
    set(falhas "${falhas}\n  ${nome}: let through (${rc}): ${erro}" PARENT_SCOPE)
  endif()
endfunction()

# Lines 1 and 2 are the imports: the first line of text is line 3.
caso(nome "Rectangle { color: \"white\" }" refused 3)
caso(nome_maiusculo "Rectangle { color: \"White\" }" refused 3)
caso(nome_aspas_simples "Rectangle { color: 'red' }" refused 3)
caso(nome_num_ternario "Rectangle {\n    color: focado ? \"black\" : Tema.fundo\n}" refused 4)
caso(nome_svg "Rectangle { border.color: \"orange\" }" refused 3)
caso(hex_curto "Rectangle { color: \"#fff\" }" refused 3)
caso(hex_com_alfa "Rectangle { color: \"#80FFFFFF\" }" refused 3)
caso(rgba "Rectangle { color: Qt.rgba(1, 1, 1, 0.06) }" refused 3)
caso(hsla "Rectangle { color: Qt.hsla(0, 0, 1, 0.5) }" refused 3)
caso(numa_propriedade "Item { property color cor: \"white\" }" refused 3)
caso(depois_de_comentario_fechado "Rectangle { /* fundo */ color: \"blue\" }" refused 3)
caso(depois_de_comentario_longo "/* um\n   dois */\nRectangle { color: \"#000\" }" refused 5)
# Semicolons and brackets are list syntax to CMake: the line is still read whole.
caso(com_ponto_e_virgula "Rectangle { width: 2; height: [1][0]; color: \"green\" }" refused 3)
caso(linha_depois_de_colchete "Item {\n    property var m: [\n        1]\n    Rectangle { color: \"gray\" }\n}" refused 6)

caso(papel "Rectangle { color: Tema.primaria; border.color: Tema.marcaFoco }" ok)
caso(papel_com_alfa "Rectangle { color: Tema.comAlfa(Tema.sobreFundo, 0.06) }" ok)
caso(transparente "Rectangle { color: \"transparent\"; border.color: f ? Tema.x : 'transparent' }" ok)
caso(comentario_de_linha "// color: \"white\", Qt.rgba(0, 0, 0, 1)\nRectangle { color: Tema.fundo } // not \"black\"" ok)
caso(comentario_de_bloco "/* Qt.rgba(1, 1, 1, 1)\n   \"#ffffff\" */\nRectangle { color: Tema.fundo }" ok)
caso(texto_traduzido "Text { text: qsTr(\"Red\") }" ok)
caso(outros_textos "Item { objectName: \"moldura\"; property string nome: \"play_circle\"; property string u: \"https://x/#a\" }" ok)
caso(comparacao "Item { visible: Qt.colorEqual(a, b) }" ok)

if(falhas)
  message(FATAL_ERROR "The colour check answered wrongly:${falhas}")
endif()
