# Makes the site's files from the program, the data and the page templates.
# Every file the page fetches is named after its content (a new build fetches
# only what changed) and the data and the program are also shipped gzipped,
# for servers that do not compress. The list of those files, with their sizes
# and SHA-256 sums, is stamped into index.html and the service worker, so the
# page knows what the site ships and can tell a wrong answer from the file.
# SITE: the site's folder; PAGES: the folder of the page templates; BUILT: the
# folder of horoskop.js, horoskop.wasm and the modules the build writes; DATA:
# the data folder; DATA_FILES: the data file names, separated by commas.
string(REPLACE "," ";" data_files "${DATA_FILES}")
find_program(GZIP gzip REQUIRED)

file(REMOVE_RECURSE ${SITE}/data ${SITE}/program ${SITE}/horoskop.wasm)
file(MAKE_DIRECTORY ${SITE}/data ${SITE}/program)

# Copies `source` to `folder`/<stem>.<hash>.<extension> and its gzipped copy
# beside it; sets `url`, `size` and `sum`.
function(ship source folder)
  get_filename_component(name ${source} NAME)
  get_filename_component(stem ${name} NAME_WE)
  get_filename_component(extension ${name} EXT)
  file(SHA256 ${source} hash)
  file(SIZE ${source} bytes)
  string(SUBSTRING ${hash} 0 16 short)
  set(target ${folder}/${stem}.${short}${extension})
  file(COPY_FILE ${source} ${SITE}/${target})
  execute_process(COMMAND ${GZIP} -9 -n -c ${source} OUTPUT_FILE ${SITE}/${target}.gz COMMAND_ERROR_IS_FATAL ANY)
  set(url ${target} PARENT_SCOPE)
  set(size ${bytes} PARENT_SCOPE)
  set(sum ${hash} PARENT_SCOPE)
endfunction()

# name=url:size:sha256, separated by blanks; the page adds ".gz" where it can
# decompress.
set(SITE_FILES "")
set(data_urls "")
foreach(name ${data_files})
  ship(${DATA}/${name} data)
  string(APPEND SITE_FILES "${name}=${url}:${size}:${sum} ")
  string(APPEND data_urls "\"${url}\",\"${url}.gz\",")
endforeach()
ship(${BUILT}/horoskop.wasm program)
set(PROGRAM_URL ${url})  # fetched from the start, beside the scripts
string(APPEND SITE_FILES "horoskop.wasm=${url}:${size}:${sum}")
string(APPEND data_urls "\"${url}\",\"${url}.gz\"")

# The page's own modules, the styles and the program's loader: named by a
# query of their content's hash. A module names the modules it imports by
# theirs, so page_modules.cmake lists each after those it imports.
include(${PAGES}/page_modules.cmake)
set(shell "")
set(stamped_imports "")
set(MODULE_PRELOADS "")
foreach(name ${HOROSKOP_PAGE_MODULES})
  list(FIND HOROSKOP_PAGE_BUILT_MODULES ${name} built)
  if(built GREATER -1)
    file(READ ${BUILT}/${name} text)
  else()
    file(READ ${PAGES}/${name} text)
  endif()
  foreach(import ${stamped_imports})
    string(REGEX MATCH "^[^?]+" imported ${import})
    string(REPLACE "from \"./${imported}\"" "from \"./${import}\"" text "${text}")
  endforeach()
  file(WRITE ${SITE}/${name} "${text}")
  file(SHA256 ${SITE}/${name} hash)
  string(SUBSTRING ${hash} 0 16 short)
  list(APPEND stamped_imports "${name}?v=${short}")
  string(APPEND shell "\"${name}?v=${short}\",")
  if(name STREQUAL "page.js")
    set(page_js_URL "page.js?v=${short}")
  else()
    string(APPEND MODULE_PRELOADS "<link rel=\"modulepreload\" href=\"${name}?v=${short}\">\n")
  endif()
endforeach()
string(STRIP "${MODULE_PRELOADS}" MODULE_PRELOADS)
file(COPY_FILE ${PAGES}/page.css ${SITE}/page.css)
file(COPY_FILE ${BUILT}/horoskop.js ${SITE}/horoskop.js)
# The program's loader is the largest script: the service worker serves it
# from this gzipped copy where the server does not compress.
execute_process(COMMAND ${GZIP} -9 -n -c ${SITE}/horoskop.js OUTPUT_FILE ${SITE}/horoskop.js.gz COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${SITE}/horoskop.js LOADER_SUM)
foreach(name page.css horoskop.js)
  file(SHA256 ${SITE}/${name} hash)
  string(SUBSTRING ${hash} 0 16 short)
  string(MAKE_C_IDENTIFIER ${name} variable)
  set(${variable}_URL "${name}?v=${short}")
  string(APPEND shell "\"${name}?v=${short}\",")
endforeach()
configure_file(${PAGES}/index.html ${SITE}/index.html @ONLY)
configure_file(${PAGES}/manifest.webmanifest ${SITE}/manifest.webmanifest @ONLY)

# The service worker keeps the page and these files for offline use.
file(SHA256 ${SITE}/index.html PAGE_SUM)
file(SIZE ${SITE}/index.html PAGE_SIZE)
set(SHELL_URLS "${shell}\"manifest.webmanifest\",\"icon.png\",\"icon-192.png\",\"icon-512.png\"")
set(DATA_URLS "${data_urls}")
configure_file(${PAGES}/sw.js ${SITE}/sw.js @ONLY)
