# Fails when a folder of src/ includes a folder it may not use. The folders
# form layers, so that the subsystems never form a cycle:
#
#   app       the program sequence and its entries, which choose a host
#   texts     over person and platform
#   daily     over person and platform, never graphics
#   person    over graphics (the entry form's frames) and platform
#   graphics  over platform
#   platform  the services and the host interfaces
#   horoscope what the horoscope is made of (its categories), under every
#             other folder, and itself on nothing
#   hosts     beside the core, on platform alone, one folder per host:
#     hosts/common   what every host shares, the web page's too
#     hosts/posix    what the desktop hosts share, over hosts/common
#     hosts/virtual  the headless host, over hosts/common
#     hosts/web      the web page's host, over hosts/common
#     hosts/sdl      the window program's host, over hosts/posix and hosts/common
#
# Every form of include counts: "quotes" (also relative to the including
# file, such as "../app/program.h") and <angle brackets>. An include whose
# first folder is no folder of src/ (<sys/stat.h>, <SDL.h>) is the system's.
# Refused besides: an include that leaves src/ ("../../tools/command_line.h",
# an absolute path), and one named by a macro (#include SOME_HEADER), which
# the check cannot follow. Every file of src/ is read as C++ whatever its
# ending (.cxx, .ipp, .inl, ...), but the build's own and text documents.
# Run as: cmake -DSOURCE_DIR=<src> -P check_include_direction.cmake
cmake_minimum_required(VERSION 3.25)

set(host_folders hosts/common hosts/posix hosts/virtual hosts/web hosts/sdl)
set(allowed_app app texts daily person graphics platform horoscope ${host_folders})
set(allowed_texts texts person platform horoscope)
set(allowed_daily daily person platform horoscope)
set(allowed_person person graphics platform horoscope)
set(allowed_graphics graphics platform horoscope)
set(allowed_platform platform horoscope)
set(allowed_horoscope horoscope)
set(allowed_hosts/common hosts/common platform horoscope)
set(allowed_hosts/posix hosts/posix hosts/common platform horoscope)
set(allowed_hosts/virtual hosts/virtual hosts/common platform horoscope)
set(allowed_hosts/web hosts/web hosts/common platform horoscope)
set(allowed_hosts/sdl hosts/sdl hosts/posix hosts/common platform horoscope)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
# A relative folder is taken from where the check runs.
cmake_path(ABSOLUTE_PATH SOURCE_DIR BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "${SOURCE_DIR} is no folder")
endif()

# The folder of src/ that a path names, or "" when it names none; in hosts/
# the host's folder (hosts/sdl), or hosts alone for a path that names none.
function(source_folder path result)
  set(${result} "" PARENT_SCOPE)
  cmake_path(SET path NORMALIZE "${path}")
  cmake_path(IS_PREFIX SOURCE_DIR "${path}" inside)
  if(NOT inside)
    return()
  endif()
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE relative)
  if(NOT relative MATCHES "^([^/]+)/")
    return()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    return()
  endif()
  if(folder STREQUAL "hosts" AND relative MATCHES "^hosts/([^/]+)/")
    if(IS_DIRECTORY "${SOURCE_DIR}/hosts/${CMAKE_MATCH_1}")
      set(folder "hosts/${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${result} "${folder}" PARENT_SCOPE)
endfunction()

# Whether the path lies in src/.
function(inside_source_dir path result)
  cmake_path(SET path NORMALIZE "${path}")
  cmake_path(IS_PREFIX SOURCE_DIR "${path}" inside)
  set(${result} ${inside} PARENT_SCOPE)
endfunction()

# Where an include that names a folder above (..) or an absolute path leads
# out of src/: the first of the candidates that exists is the compiler's
# choice; when none exists, any candidate outside src/ counts.
function(leaves_source_dir included candidates result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT included MATCHES "(^|/)\\.\\.(/|$)" AND NOT IS_ABSOLUTE "${included}")
    return()
  endif()
  foreach(candidate ${candidates})
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      inside_source_dir("${candidate}" inside)
      if(NOT inside)
        set(${result} TRUE PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  foreach(candidate ${candidates})
    inside_source_dir("${candidate}" inside)
    if(NOT inside)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SOURCE_DIR}/*")
list(FILTER sources EXCLUDE REGEX "/CMakeLists\\.txt$|\\.(cmake|md|txt)$")
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no source file found in ${SOURCE_DIR}: nothing was checked")
endif()

set(violations "")
foreach(source ${sources})
  cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE name)
  source_folder("${source}" folder)
  if(NOT DEFINED allowed_${folder})
    message(FATAL_ERROR "src/${name} is in no layer: add its folder to the check")
  endif()
  cmake_path(GET source PARENT_PATH directory)
  # %: is the other spelling of #; #include_next includes as well.
  file(STRINGS "${source}" includes REGEX "^[ \t]*(#|%:)[ \t]*include")
  foreach(line ${includes})
    if(NOT line MATCHES "^[ \t]*(#|%:)[ \t]*include(_next)?[ \t]*([<\"])([^>\"]+)[>\"]")
      string(APPEND violations "  src/${name} includes through a macro or an unread form (${line})\n")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_3}")
    set(included "${CMAKE_MATCH_4}")
    # The compiler looks for "quotes" beside the including file first, then
    # in src/ as it does for <angle brackets>: both places are checked.
    if(IS_ABSOLUTE "${included}")
      set(candidates "${included}")
    elseif(quoted STREQUAL "\"")
      set(candidates "${directory}/${included}" "${SOURCE_DIR}/${included}")
    else()
      set(candidates "${SOURCE_DIR}/${included}")
    endif()
    leaves_source_dir("${included}" "${candidates}" leaves)
    if(leaves)
      string(APPEND violations "  src/${name} includes a file outside src/ (${included})\n")
      continue()
    endif()
    foreach(candidate ${candidates})
      source_folder("${candidate}" target)
      if(target AND NOT target IN_LIST allowed_${folder})
        string(APPEND violations "  src/${name} includes ${target}/ (${included})\n")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "includes that the layers do not allow:\n${violations}")
endif()
message(STATUS "${count} files of src/ include only the folders their layer allows")
