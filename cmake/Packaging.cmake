# `cpack -G DEB` in a build folder makes a Debian package of what
# `cmake --install` installs. Its dependencies are worked out by
# dpkg-shlibdeps (Debian: dpkg-dev) from the shared libraries the programs
# actually link.
set(CPACK_PACKAGE_NAME tallyquill)
set(CPACK_PACKAGE_VENDOR Dravoniq)
set(CPACK_PACKAGE_CONTACT "Dravoniq <tallyquill@dravoniq.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the words in PowerPoint presentations")
set(CPACK_PACKAGE_DESCRIPTION
  "Tallyquill reads PowerPoint presentations (.ppt, .pptx and their kin)
itself, without an office suite, and counts the text of every slide's text
frames and table cells: how often each word occurs, and the word, line and
character counts. Results go to the clipboard, a TAB-separated text file or
a spreadsheet workbook. The package holds the desktop program and the
command-line tool tallyquill-count.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.dravoniq.com/tallyquill/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tallyquill)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts with the metrics of the window's layout; the desktop's opener for
# the workbook and the sample folder.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# libxlsxwriter and ICU are loaded when first needed, not linked, so
# dpkg-shlibdeps cannot see them: the packages that hold them are named here.
foreach(tallyquill_loaded_library ${TALLYQUILL_XLSXWRITER_LIBRARY} ${ICU_UC_LIBRARY})
  file(REAL_PATH ${tallyquill_loaded_library} tallyquill_loaded_file)
  execute_process(COMMAND dpkg-query -S ${tallyquill_loaded_file}
    OUTPUT_VARIABLE tallyquill_loaded_owner RESULT_VARIABLE tallyquill_dpkg_status ERROR_QUIET)
  if(tallyquill_dpkg_status EQUAL 0 AND tallyquill_loaded_owner MATCHES "^([^:,]+)")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
  else()
    message(WARNING "no Debian package holds ${tallyquill_loaded_file}; the package will not depend on it")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# A spreadsheet application for the workbook; fonts to show words of East
# Asian and Thai text.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-calc | gnumeric, fonts-noto-cjk, fonts-thai-tlwg")
set(CPACK_GENERATOR DEB)
include(CPack)
