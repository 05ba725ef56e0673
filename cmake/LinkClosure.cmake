# quorvane_write_link_closure(<file> <targets...>)
# Writes, for each target, itself and every library it links directly or
# through other targets, one line each: "<target>|<library>|<target> -> ... -> <library>".
# Static libraries carry no list of what they need in their files, so what
# they bring into a program is only known here, from CMake's own link lists;
# cmake/CheckNoScreenLinks.cmake reads the file at test time. Call it after
# every target is defined.
function(quorvane_write_link_closure file)
  set(text "")
  foreach(root ${ARGN})
    if(NOT TARGET ${root})
      string(APPEND text "${root}|<not a target>|${root}\n")
      continue()
    endif()
    # The target itself, so the check can tell one that links nothing from
    # one it was never told of.
    string(APPEND text "${root}|${root}|${root}\n")
    # Breadth first, so each library is reported along its shortest chain.
    # The chains are kept in a list beside `seen`: names such as
    # PkgConfig::SDL2 cannot be part of a variable reference.
    set(queue ${root})
    set(seen ${root})
    set(chains ${root})
    while(queue)
      list(POP_FRONT queue current)
      list(FIND seen ${current} index)
      list(GET chains ${index} chain)
      _quorvane_direct_links(${current} links)
      foreach(link ${links})
        if(link IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${link})
        list(APPEND chains "${chain} -> ${link}")
        string(APPEND text "${root}|${link}|${chain} -> ${link}\n")
        if(TARGET ${link})
          list(APPEND queue ${link})
        endif()
      endforeach()
    endwhile()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# What a target names in its own and its users' link lists, without CMake's
# wrappers ($<LINK_ONLY:x> is x; the "::@" markers of other folders are no
# library). Other generator expressions are kept as written, so a library
# behind one is still seen by name.
function(_quorvane_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(raw "")
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND raw ${interface})
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND raw ${own})
    endif()
  endif()
  set(links "")
  foreach(item ${raw})
    if(item MATCHES "^::@")
      continue()
    endif()
    if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
    endif()
    list(APPEND links ${item})
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()
