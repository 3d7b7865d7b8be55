# The program's translations: translations/skyloom_<code>.ts, compiled by lrelease and
# embedded in skyloom_base under :/i18n, where app/translations.cpp looks for them.
# `cmake --build build --target update_translations` brings the .ts files up to date with
# the sources (new texts come in unfinished, removed ones are dropped).
set(SKYLOOM_TS_FILES
  ${CMAKE_SOURCE_DIR}/translations/skyloom_de.ts
  ${CMAKE_SOURCE_DIR}/translations/skyloom_es.ts
  ${CMAKE_SOURCE_DIR}/translations/skyloom_fr.ts)
# No source locations: the files would change with every line moved in the sources.
set(SKYLOOM_LUPDATE_OPTIONS -locations none -no-obsolete -no-ui-lines)

# Every source lupdate reads: both libraries, the program and the window layouts.
set(SKYLOOM_TR_SOURCES)
foreach(target skyloom_base skyloom_gui skyloom)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|h|ui)$" AND NOT IS_ABSOLUTE "${source}")
      list(APPEND SKYLOOM_TR_SOURCES ${CMAKE_SOURCE_DIR}/${source})
    endif()
  endforeach()
endforeach()

qt_add_translations(skyloom_base
  TS_FILES ${SKYLOOM_TS_FILES}
  SOURCES ${SKYLOOM_TR_SOURCES}
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}
  LUPDATE_OPTIONS ${SKYLOOM_LUPDATE_OPTIONS}
  RESOURCE_PREFIX /i18n)

# What the translation test runs lupdate on, to see that the .ts files are up to date.
list(JOIN SKYLOOM_TR_SOURCES "\n" sources_lines)
file(WRITE ${CMAKE_BINARY_DIR}/translation-sources.txt "${sources_lines}\n")
