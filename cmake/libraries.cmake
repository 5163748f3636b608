# The system libraries, each as the target PkgConfig::<name>. packages.txt lists their packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

foreach(name IN ITEMS cpp-httplib fluidsynth fmt glesv2 gmpxx libcrypto libcurl librsvg-2.0 minizip muparser pangocairo
                      pugixml sdl2 SDL2_mixer sqlite3 vorbisenc vorbisfile vorbis ogg zlib)
  pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${name})
endforeach()

# The feature macros that these ask for are on already, and naming them would invalidate the precompiled headers.
set_target_properties(PkgConfig::fluidsynth PkgConfig::SDL2_mixer PROPERTIES INTERFACE_COMPILE_OPTIONS "")
