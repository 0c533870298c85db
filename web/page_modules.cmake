# The page's ES modules, each after the modules it imports; page.js, which
# puts them together, is the one the page loads. screen_facts.js is written by
# the build (tools/page_facts) beside the program, the others are in web/.
set(HOROSKOP_PAGE_MODULES
  screen_facts.js canvas.js mirror.js keys.js sound.js storage.js site_files.js end.js loading.js page.js)
set(HOROSKOP_PAGE_BUILT_MODULES screen_facts.js)
