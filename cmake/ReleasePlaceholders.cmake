# A release build refuses to configure while content/settings.json still holds an example.com
# placeholder (the privacy and terms pages, the social links): it lists the keys to fill.
# Included by the top CMakeLists.txt with SKYWAY_RELEASE=ON, or run on its own:
#   cmake -DSETTINGS_FILE=content/settings.json -P cmake/ReleasePlaceholders.cmake

# Appends to `out` the path of every string in the object or array `json` (found at `path`) whose
# value is an address on example.com.
function(skyway_find_placeholders json path out)
  set(found ${${out}})
  string(JSON type TYPE "${json}")
  string(JSON count LENGTH "${json}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      if(type STREQUAL "OBJECT")
        string(JSON member MEMBER "${json}" ${i})
        if(path)
          set(childPath "${path}.${member}")
        else()
          set(childPath "${member}")
        endif()
      else()
        set(member ${i})
        set(childPath "${path}[${i}]")
      endif()
      string(JSON childType TYPE "${json}" "${member}")
      string(JSON child GET "${json}" "${member}")
      if(childType STREQUAL "OBJECT" OR childType STREQUAL "ARRAY")
        skyway_find_placeholders("${child}" "${childPath}" found)
      elseif(childType STREQUAL "STRING" AND child MATCHES "^[a-z]+://([^/]*\\.)?example\\.com([/:?#]|$)")
        list(APPEND found "${childPath}")
      endif()
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(skyway_check_release_settings file)
  file(READ "${file}" settings)
  set(keys "")
  skyway_find_placeholders("${settings}" "" keys)
  if(keys)
    list(JOIN keys "\n  " listed)
    message(FATAL_ERROR "A release build needs the real addresses in ${file}; these keys still hold an "
                        "example.com placeholder:\n  ${listed}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  skyway_check_release_settings("${SETTINGS_FILE}")
endif()
