# Our own music loops: each content/music/<path>.score is a small text score
# (compose.sh, which may include a shared tune from content/music/tunes/) and
# becomes bundle/Assets/audio/music/<path>.ogg; the game asks for
# <path>.m4a and plays the .ogg.
set(music_root ${CMAKE_SOURCE_DIR}/content/music)
set(compose ${CMAKE_CURRENT_SOURCE_DIR}/compose.sh)
file(GLOB music_tunes CONFIGURE_DEPENDS ${music_root}/tunes/*.tune)
file(GLOB_RECURSE music_sources CONFIGURE_DEPENDS RELATIVE ${music_root} ${music_root}/*.score)
foreach(relative IN LISTS music_sources)
  string(REGEX REPLACE "\\.score$" "" stem ${relative})
  set(output ${QUORVANE_BUNDLE_DIR}/Assets/audio/music/${stem}.ogg)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${compose} ${music_root}/${relative} ${output}
    DEPENDS ${music_root}/${relative} ${music_tunes} ${compose} ${loudness}
    COMMENT "Composing the music ${stem}"
    VERBATIM)
  list(APPEND audio_outputs ${output})
endforeach()
