# One set of warnings for the whole tree.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(KESTROVANE_WERROR)
  add_compile_options(-Werror)
endif()
