# The system libraries, each as the target PkgConfig::<name>. packages.txt lists their packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

foreach(name IN ITEMS cpp-httplib egl fluidsynth fmt glesv2 gmpxx icu-uc libcrypto libcurl librsvg-2.0 libssl minizip
                      muparser pangocairo pixman-1 pugixml sdl2 SDL2_mixer sqlite3 vorbisenc vorbisfile vorbis ogg zlib)
  pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${name})
  # These change nothing with glibc and g++, but would invalidate the precompiled headers.
  list(FILTER ${name}_CFLAGS_OTHER EXCLUDE REGEX "^-(pthread|D_REENTRANT|D_DEFAULT_SOURCE|D_XOPEN_SOURCE)")
  set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${${name}_CFLAGS_OTHER}")
endforeach()
