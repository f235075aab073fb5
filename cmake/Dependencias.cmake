# What the build and the program need besides Qt, QCoro and QtKeychain.

# libmpv: the player compiles against its headers and loads the library at run
# time (see motor/BibliotecaMpv.h), so only the headers are a target.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED mpv)
find_path(MPV_HEADERS_DIR mpv/render_gl.h HINTS ${MPV_INCLUDEDIR} REQUIRED)
add_library(Mpv::Headers INTERFACE IMPORTED)
target_include_directories(Mpv::Headers INTERFACE ${MPV_HEADERS_DIR})

# libsodium: the update feed's Ed25519 signatures and strict Base64.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

# The QR codes of the sign-in screens.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)

# QML modules imported at run time only: nothing links them, so a missing one
# shows up as a blank screen. Qt5Compat.GraphicalEffects draws the loading logo
# (app/inicio/LogoCarregando.qml) and the subtitle outline (features/player/LegendaMpv.qml).
set(TELVIO_QML_IMPORTS_EXECUCAO Qt5Compat/GraphicalEffects)
foreach(modulo ${TELVIO_QML_IMPORTS_EXECUCAO})
  set(qmldir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}/${modulo}/qmldir")
  if(NOT EXISTS "${qmldir}")
    string(REPLACE "/" "." uri "${modulo}")
    message(FATAL_ERROR "QML module ${uri} not found (${qmldir}); on Debian: qml6-module-qt5compat-graphicaleffects")
  endif()
endforeach()
