# The hardening flags Debian builds its own packages with (dpkg-buildflags with hardening=+all):
# fortified C library calls, stack protector, full RELRO, position-independent executables and,
# where the compiler has them, stack clash and control-flow protection. They apply to the
# program, its libraries and everything else built here, so the tests exercise the same code.
#
# Sanitizer and fuzzing builds go without: their own instrumentation checks the same faults
# more closely, and fortified calls would bypass the sanitizers' interceptors.
include(CheckCXXCompilerFlag)

option(TABWRIGHT_HARDENING "Build with the hardening flags of Debian's own packages" ON)

if(NOT TABWRIGHT_HARDENING OR TABWRIGHT_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize="
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

# Position-independent code everywhere; CMake links executables with -pie (policy CMP0083).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# Fortified functions need optimisation: Debug builds at -O0 would only get a warning from the
# C library's headers. A toolchain that fortifies by itself may use another level: ours wins.
add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    -fstack-protector-strong -Wformat -Werror=format-security)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TABWRIGHT_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
        add_compile_options(${flag})
    endif()
endforeach()

# Relocations read-only after start-up and bound at once (full RELRO), on ELF platforms.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
