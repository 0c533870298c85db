# Runs in CPack between the install into its staging directory and the
# packing: every file, link and directory there gets the date SOURCE_DATE_EPOCH
# (when set), so packages built at different times from the same sources are
# the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The staged files could not be dated at SOURCE_DATE_EPOCH")
  endif()
endif()
