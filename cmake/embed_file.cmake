# Writes a C++ source that holds the bytes of INPUT as the array SYMBOL_data and its length as
# SYMBOL_size, as HEADER declares them. Run as:
# cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -DHEADER=... -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\n"
"alignas(16) const unsigned char ${SYMBOL}_data[] = {\n${bytes}\n};\n"
"const std::size_t ${SYMBOL}_size = ${byte_count};\n")
