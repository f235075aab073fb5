# The signing contract of the update feed. The key is the Base64 of the 32-byte
# Ed25519 public key the service signs with; without one the program offers no
# update. The tags name the two signed messages and their format version; they
# must match the ones the service signs with. Only the public half ever enters
# the build.
set(TELVIO_UPDATE_PUBLIC_KEY "" CACHE STRING "Base64 (44 characters) of the update feed's Ed25519 public key; empty: no update is offered")
set(TELVIO_UPDATE_TAG_FEED "telvio-app-update-feed-v1" CACHE STRING "First line of the feed's signed text (25 characters)")
set(TELVIO_UPDATE_TAG_MINIMA "telvio-app-update-minima-v1" CACHE STRING "First line of the minimum version's signed text (27 characters)")

string(LENGTH "${TELVIO_UPDATE_PUBLIC_KEY}" chave_len)
if(NOT TELVIO_UPDATE_PUBLIC_KEY STREQUAL "" AND (NOT chave_len EQUAL 44 OR NOT TELVIO_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=$"))
  message(FATAL_ERROR "TELVIO_UPDATE_PUBLIC_KEY must be 44 characters of Base64 (a 32-byte key)")
endif()
foreach(tag_var TELVIO_UPDATE_TAG_FEED TELVIO_UPDATE_TAG_MINIMA)
  set(tag "${${tag_var}}")
  if(tag_var STREQUAL "TELVIO_UPDATE_TAG_FEED")
    set(tamanho 25)
  else()
    set(tamanho 27)
  endif()
  string(LENGTH "${tag}" tag_len)
  if(NOT tag_len EQUAL tamanho OR NOT tag MATCHES "^[a-z-]*[0-9][a-z-]*$")
    message(FATAL_ERROR "${tag_var} must be ${tamanho} characters: lowercase letters, hyphens and one digit")
  endif()
endforeach()
