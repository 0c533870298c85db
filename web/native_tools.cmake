# The generated glyphs and the bundled data for the web page, made by a native
# build of this project (its tools run on the build machine) under native/.
include(ExternalProject)

set(HOROSKOP_NATIVE_DIR ${CMAKE_BINARY_DIR}/native)
set(GENERATED_FONT ${HOROSKOP_NATIVE_DIR}/generated/vga_font.cpp)
set(HOROSKOP_NATIVE_DATA ${HOROSKOP_NATIVE_DIR}/data)
# What the page knows of the screen, from the core's tables (tools/page_facts).
set(HOROSKOP_NATIVE_SCREEN_FACTS ${HOROSKOP_NATIVE_DIR}/tools/page_facts/screen_facts.js)
# The message file's window of days starts at the day of the build.
string(TIMESTAMP HOROSKOP_BUILD_DAY "%d.%m.%Y")
# The sign files run from the first of the month a year before the build to
# the end of the fifteenth year after it: a third of the bundled years' bytes.
string(TIMESTAMP build_year "%Y")
string(TIMESTAMP build_month "%m")
math(EXPR signs_from_year "${build_year} - 1")
math(EXPR signs_to_year "${build_year} + 15")
set(HOROSKOP_WEB_SIGNS_FROM 01.${build_month}.${signs_from_year})
set(HOROSKOP_WEB_SIGNS_TO 31.12.${signs_to_year})

include(${CMAKE_SOURCE_DIR}/cmake/category_pictures.cmake)
set(HOROSKOP_SITE_DATA_FILES ${HOROSKOP_CATEGORY_PICTURES} ${HOROSKOP_MESSAGE_FILE})
foreach(sign RANGE 1 12)
  list(APPEND HOROSKOP_SITE_DATA_FILES ${sign}.vga)
endforeach()
set(native_data_files)
foreach(name ${HOROSKOP_SITE_DATA_FILES})
  list(APPEND native_data_files ${HOROSKOP_NATIVE_DATA}/${name})
endforeach()

ExternalProject_Add(horoskop-native-tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${HOROSKOP_NATIVE_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DHOROSKOP_TESTS=OFF -DHOROSKOP_MESSAGES_FROM=${HOROSKOP_BUILD_DAY}
             -DHOROSKOP_SIGN_DATA_FROM=${HOROSKOP_WEB_SIGNS_FROM} -DHOROSKOP_SIGN_DATA_TO=${HOROSKOP_WEB_SIGNS_TO}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${HOROSKOP_NATIVE_DIR} -j 8
                --target horoskop-font horoskop-bundled-data horoskop-icons horoskop-screen-facts
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${GENERATED_FONT} ${native_data_files} ${HOROSKOP_NATIVE_SCREEN_FACTS})
set_source_files_properties(${GENERATED_FONT} PROPERTIES GENERATED ON)
