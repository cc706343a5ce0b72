# One set of warnings for the whole tree, the same for g++ and clang.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
# g++ 12 at -O3 warns of an overlapping memcpy inside std::string's own inlined copies (an
# insert, a concatenation) where none can overlap (GCC bug 105329), at any string call the
# optimiser happens to see through, the more of them the more is inlined. Our own two memcpy
# calls copy between distinct objects, so the warning has nothing true to find here.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(KESTROVANE_WERROR)
  add_compile_options(-Werror)
endif()
