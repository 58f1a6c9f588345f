# The window's pictures are committed as encoded files in assets/ and compiled into the module as
# byte arrays: a generated source beside the other generated files, rebuilt when a picture changes.
set(GIGBOLT_LOGO_FILE ${CMAKE_SOURCE_DIR}/assets/logo.png)
set(GIGBOLT_PORTRAIT_FILE ${CMAKE_SOURCE_DIR}/assets/portrait.jpg)
set(GIGBOLT_PICTURES_SOURCE ${GIGBOLT_GENERATED_DIR}/embedded_pictures.cpp)
add_custom_command(
  OUTPUT ${GIGBOLT_PICTURES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${GIGBOLT_PICTURES_SOURCE} -DLOGO=${GIGBOLT_LOGO_FILE}
          -DPORTRAIT=${GIGBOLT_PORTRAIT_FILE} -P ${CMAKE_SOURCE_DIR}/cmake/embed_pictures_source.cmake
  DEPENDS ${GIGBOLT_LOGO_FILE} ${GIGBOLT_PORTRAIT_FILE} ${CMAKE_SOURCE_DIR}/cmake/embed_pictures_source.cmake
  COMMENT "Embedding the window's pictures"
  VERBATIM)
target_sources(gigbolt_ui_win32 PRIVATE ${GIGBOLT_PICTURES_SOURCE})
