# The game's translations: every po/LANG.po is compiled by msgfmt (which also checks that each
# translation keeps its source's {placeholders}) and the compiled catalogues are built into the program
# as data, so the desktop, the phone and the browser build find them without any file to look up.
find_program(MSGFMT msgfmt REQUIRED)

# skyway_catalogues(TARGET) adds the generated source that holds every catalogue to TARGET.
function(skyway_catalogues target)
  file(GLOB po_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
  set(mo_files)
  foreach(po ${po_files})
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${CMAKE_BINARY_DIR}/locale/${lang}.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale
      COMMAND ${MSGFMT} --check-format --check-domain --output-file=${mo} ${po}
      DEPENDS ${po} COMMENT "Compiling the ${lang} catalogue" VERBATIM)
    list(APPEND mo_files ${mo})
  endforeach()
  set(source ${CMAKE_BINARY_DIR}/locale/BuiltInCatalogues.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} "-DCATALOGUES=${mo_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake
    DEPENDS ${mo_files} ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
