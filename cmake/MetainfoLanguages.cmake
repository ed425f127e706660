# Completes the AppStream file at build time: its <languages/> becomes the list of the
# languages that po/LINGUAS names, each with the share of the translators' template it
# has translated, and its <branding/> the colours of the art.
#
#   cmake -DIN=FILE -DOUT=FILE -DLINGUAS=po/LINGUAS -DPO_DIR=po -DTEMPLATE=sprongle.pot
#         -DWORK_DIR=DIR -DBRANDING=FILE -DMSGMERGE=msgmerge -DMSGFMT=msgfmt -P MetainfoLanguages.cmake
#
# A translation is measured against the template as it is now, not against the texts it
# happens to hold, so one that has fallen behind counts as such: it is merged with the
# template first (fuzzy matches count as not translated, as the game never shows them).
foreach(var IN ITEMS IN OUT LINGUAS PO_DIR TEMPLATE WORK_DIR BRANDING MSGMERGE MSGFMT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MetainfoLanguages.cmake needs -D${var}=...")
  endif()
endforeach()

file(STRINGS "${LINGUAS}" languages REGEX "^[^#]")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(list "  <languages>\n")
foreach(language IN LISTS languages)
  string(STRIP "${language}" language)
  if(language STREQUAL "")
    continue()
  endif()
  set(merged "${WORK_DIR}/${language}.po")
  execute_process(COMMAND "${MSGMERGE}" --quiet --no-location -o "${merged}" "${PO_DIR}/${language}.po" "${TEMPLATE}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${PO_DIR}/${language}.po cannot be merged with the template")
  endif()
  # msgfmt says "N translated messages, M fuzzy translations, K untranslated messages."
  # (leaving out the kinds it has none of) on standard error, in English under LC_ALL=C.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C "${MSGFMT}" --statistics -o /dev/null "${merged}"
                  ERROR_VARIABLE statistics RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${PO_DIR}/${language}.po: ${statistics}")
  endif()
  set(counts "")
  foreach(kind translated fuzzy untranslated)
    set(count 0)
    if(statistics MATCHES "([0-9]+) ${kind}")
      set(count ${CMAKE_MATCH_1})
    endif()
    list(APPEND counts ${count})
  endforeach()
  list(GET counts 0 translated)
  list(GET counts 1 fuzzy)
  list(GET counts 2 untranslated)
  math(EXPR total "${translated} + ${fuzzy} + ${untranslated}")
  if(total EQUAL 0)
    message(FATAL_ERROR "the template ${TEMPLATE} holds no texts")
  endif()
  math(EXPR share "${translated} * 100 / ${total}")
  string(APPEND list "    <lang percentage=\"${share}\">${language}</lang>\n")
endforeach()
string(APPEND list "  </languages>")

file(READ "${IN}" text)
file(READ "${BRANDING}" branding)
string(STRIP "${branding}" branding)
foreach(mark IN ITEMS "<languages/>" "<branding/>")
  string(FIND "${text}" "  ${mark}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${IN} has no ${mark} to fill in")
  endif()
endforeach()
string(REPLACE "  <languages/>" "${list}" text "${text}")
string(REPLACE "  <branding/>" "  ${branding}" text "${text}")
file(WRITE "${OUT}" "${text}")
