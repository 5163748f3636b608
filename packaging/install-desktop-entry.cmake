# Installs the desktop entry with Exec and TryExec naming the installed program. desktop_entry holds the entry's
# source and the build folder.
list(GET desktop_entry 0 source)
list(GET desktop_entry 1 build)
set(program "${CMAKE_INSTALL_PREFIX}/bin/quennet")
file(READ "${source}" entry)
string(REPLACE "Exec=quennet" "TryExec=${program}\nExec=\"${program}\"" entry "${entry}")
file(WRITE "${build}/quennet.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${build}/quennet.desktop")
