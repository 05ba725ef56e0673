# Our own music loops: each content/music/<path>.sox is a recipe in the
# sounds' format (synth.sh) and becomes bundle/Assets/audio/music/<path>.ogg;
# the game asks for <path>.m4a and plays the .ogg.
set(music_root ${CMAKE_SOURCE_DIR}/content/music)
file(GLOB_RECURSE music_sources CONFIGURE_DEPENDS RELATIVE ${music_root} ${music_root}/*.sox)
foreach(relative IN LISTS music_sources)
  string(REGEX REPLACE "\\.sox$" "" stem ${relative})
  set(output ${QUORVANE_BUNDLE_DIR}/Assets/audio/music/${stem}.ogg)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${synth} ${music_root}/${relative} ${output}
    DEPENDS ${music_root}/${relative} ${synth}
    COMMENT "Synthesising the music ${stem}"
    VERBATIM)
  list(APPEND audio_outputs ${output})
endforeach()
