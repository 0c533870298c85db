# The categories' picture files, in category order, as the core lists them
# (kCategoryPictureFiles in src/graphics/category_icons.h), and the daily
# message file (kMessageFileName in src/daily/daily_message.h): read from the
# headers when CMake configures, so the build ships what the program opens.
# Sets HOROSKOP_CATEGORY_PICTURES and HOROSKOP_MESSAGE_FILE.
set(category_icons_header ${CMAKE_SOURCE_DIR}/src/graphics/category_icons.h)
set(daily_message_header ${CMAKE_SOURCE_DIR}/src/daily/daily_message.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${category_icons_header} ${daily_message_header})

file(READ ${category_icons_header} text)
string(REGEX MATCH "kCategoryPictureFiles = {[^}]*}" table "${text}")
string(REGEX MATCHALL "\"[^\"]+\"" quoted "${table}")
set(HOROSKOP_CATEGORY_PICTURES)
foreach(name ${quoted})
  string(REPLACE "\"" "" name ${name})
  list(APPEND HOROSKOP_CATEGORY_PICTURES ${name})
endforeach()
if(NOT HOROSKOP_CATEGORY_PICTURES)
  message(FATAL_ERROR "no kCategoryPictureFiles table in ${category_icons_header}")
endif()

file(READ ${daily_message_header} text)
string(REGEX MATCH "kMessageFileName = \"([^\"]+)\"" found "${text}")
set(HOROSKOP_MESSAGE_FILE ${CMAKE_MATCH_1})
if(NOT HOROSKOP_MESSAGE_FILE)
  message(FATAL_ERROR "no kMessageFileName in ${daily_message_header}")
endif()
