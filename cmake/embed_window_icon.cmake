# Writes the bytes of INPUT as the array that windowIconPng() returns, into OUTPUT.
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from the application icon at build time.\n"
                     "#include \"hosts/sdl/window_icon.h\"\n\n"
                     "namespace horoskop {\n\n"
                     "namespace {\nconstexpr std::uint8_t kIconPng[] = {${bytes}};\n}  // namespace\n\n"
                     "std::span<const std::uint8_t> windowIconPng() { return kIconPng; }\n\n"
                     "}  // namespace horoskop\n")
