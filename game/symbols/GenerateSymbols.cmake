# Writes the C++ side of the symbol catalogue, so that the catalogue is the only list of symbols:
#   cmake -DCATALOGUE=<assets/catalogue.json> -DOUT=<dir> -P GenerateSymbols.cmake
# Every entry that is not internal becomes a class of the class lookup under its exact name, on
# the base of its kind. When C++ can spell the name (identifiers, dots between namespaces) it is a
# C++ class as well, declared in <dir>/game/symbols/{Bitmap,Clip,Sound}Symbols.h:
#   bitmap  class ground1 : rt::BitmapData  WIDTH, HEIGHT and (width, height) defaulting to them
#   sprite  class pointer : rt::Sprite      drawn from its entry
#   clip    class bmx_mc : rt::MovieClip    frames and stops from its entry; one accessor per
#                                           named child (bmx_mc::head_mc())
#   sound   class gameMusic : rt::Sound     holding its file
# Any other name ("game_fla:按钮上_41") and every button is defined in the class lookup only.
# The constructors and registerSymbols(rt::ClassRegistry&) go to <dir>/game/symbols/SymbolClasses.cpp.

cmake_minimum_required(VERSION 3.25)

if(NOT CATALOGUE OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DCATALOGUE=<catalogue.json> -DOUT=<dir> -P GenerateSymbols.cmake")
endif()

function(fail message)
  message(FATAL_ERROR "${CATALOGUE}: ${message}")
endfunction()

# A C++ string literal of `text`.
function(quote out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# `member` of a JSON object, or `default` when the object has none.
function(json_member out json member default)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${member})
  if(missing)
    set(value "${default}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

file(READ "${CATALOGUE}" catalogue)
string(JSON count ERROR_VARIABLE error LENGTH "${catalogue}" symbols)
if(error)
  fail("${error}")
endif()

# Every entry's name and kind first: a clip's accessors are typed by the kinds of its children.
set(names "")
set(kinds "")
set(entries "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry GET "${catalogue}" symbols ${i})
    json_member(name "${entry}" name "")
    json_member(kind "${entry}" kind "")
    if(name STREQUAL "")
      fail("symbol ${i} has no name")
    endif()
    if(name MATCHES ";")
      fail("symbol '${name}': a name with ';' cannot be listed here")
    endif()
    if(NOT kind MATCHES "^(bitmap|sprite|clip|button|sound)$")
      fail("symbol '${name}' has kind '${kind}'; kinds are bitmap, sprite, clip, button, sound")
    endif()
    if(name IN_LIST names)
      fail("symbol '${name}' is listed twice")
    endif()
    list(APPEND names "${name}")
    list(APPEND kinds "${kind}")
    list(APPEND entries ${i})
  endforeach()
endif()

set(identifier "[A-Za-z_][A-Za-z0-9_]*")
set(bitmaps_h "")
set(clips_h "")
set(sounds_h "")
set(classes_cpp "")
set(registry_cpp "")
set(clip_includes "runtime/display/MovieClip.h;runtime/display/Sprite.h")

foreach(i IN LISTS entries)
  string(JSON entry GET "${catalogue}" symbols ${i})
  list(GET names ${i} name)
  list(GET kinds ${i} kind)
  json_member(internal "${entry}" internal OFF)
  if(internal)
    continue()
  endif()
  quote(literal "${name}")

  if(kind STREQUAL "button" OR NOT name MATCHES "^${identifier}(\\.${identifier})*$")
    string(APPEND registry_cpp "    defineContentClass(r, ${literal}, rt::content::SymbolKind::")
    string(SUBSTRING "${kind}" 0 1 head)
    string(SUBSTRING "${kind}" 1 -1 tail)
    string(TOUPPER "${head}" head)
    string(APPEND registry_cpp "${head}${tail});\n")
    continue()
  endif()

  # quorvex_fla.trick1_99: class trick1_99 in namespace quorvex_fla.
  string(REGEX MATCH "${identifier}$" class "${name}")
  string(REPLACE "." "::" qualified "${name}")
  set(open "")
  set(close "")
  if(NOT qualified STREQUAL class)
    string(REGEX REPLACE "::${class}$" "" space "${qualified}")
    set(open "namespace ${space} {\n")
    set(close "}  // namespace ${space}\n")
  endif()

  if(kind STREQUAL "bitmap")
    json_member(width "${entry}" width "")
    json_member(height "${entry}" height "")
    if(NOT width MATCHES "^[1-9][0-9]*$" OR NOT height MATCHES "^[1-9][0-9]*$")
      fail("bitmap '${name}' needs a whole width and height above 0 (has '${width}' x '${height}')")
    endif()
    string(APPEND bitmaps_h "${open}class ${class} : public rt::BitmapData {\n  public:\n"
           "    static constexpr int WIDTH = ${width};\n"
           "    static constexpr int HEIGHT = ${height};\n"
           "    explicit ${class}(int width = WIDTH, int height = HEIGHT);\n};\n${close}\n")
    string(APPEND classes_cpp "${qualified}::${class}(int width, int height)\n"
           "    : rt::BitmapData(symbolLibrary().bitmapPixels(${literal}, width, height), true) {}\n")
    string(APPEND registry_cpp "    defineBitmapClass<${qualified}>(r, ${literal});\n")
  elseif(kind STREQUAL "sprite")
    string(APPEND clips_h "${open}class ${class} : public rt::Sprite {\n  public:\n"
           "    ${class}();\n};\n${close}\n")
    string(APPEND classes_cpp "${qualified}::${class}() {\n"
           "    symbolLibrary().drawSprite(*this, ${literal});\n}\n")
    string(APPEND registry_cpp
           "    r.define<${qualified}>(${literal}, rt::ClassRegistry::SPRITE);\n")
  elseif(kind STREQUAL "clip")
    # One accessor per named child: the child the timeline placed under that name, typed by what
    # is placed there (a display object when frames place different kinds under one name).
    set(child_names "")
    set(child_types "")
    json_member(frames "${entry}" frames "[]")
    string(JSON frame_count LENGTH "${frames}")
    if(frame_count GREATER 0)
      math(EXPR last_frame "${frame_count} - 1")
      foreach(f RANGE ${last_frame})
        string(JSON frame GET "${frames}" ${f})
        json_member(children "${frame}" children "[]")
        string(JSON child_count LENGTH "${children}")
        if(child_count EQUAL 0)
          continue()
        endif()
        math(EXPR last_child "${child_count} - 1")
        foreach(c RANGE ${last_child})
          string(JSON child GET "${children}" ${c})
          json_member(child_name "${child}" name "")
          if(NOT child_name MATCHES "^${identifier}$")
            continue()
          endif()
          json_member(text "${child}" text "")
          json_member(symbol "${child}" symbol "")
          if(NOT text STREQUAL "")
            set(type rt::TextField)
          else()
            list(FIND names "${symbol}" at)
            if(at LESS 0)
              fail("clip '${name}' places '${child_name}' as symbol '${symbol}', which is not listed")
            endif()
            list(GET kinds ${at} child_kind)
            if(child_kind STREQUAL "clip")
              set(type rt::MovieClip)
            elseif(child_kind STREQUAL "sprite")
              set(type rt::Sprite)
            elseif(child_kind STREQUAL "button")
              set(type rt::SimpleButton)
            elseif(child_kind STREQUAL "bitmap")
              set(type rt::Bitmap)
            else()
              fail("clip '${name}' places '${child_name}' as sound '${symbol}'")
            endif()
          endif()
          list(FIND child_names "${child_name}" seen)
          if(seen LESS 0)
            list(APPEND child_names "${child_name}")
            list(APPEND child_types "${type}")
          else()
            list(GET child_types ${seen} before)
            if(NOT before STREQUAL type)
              list(REMOVE_AT child_types ${seen})
              list(INSERT child_types ${seen} rt::DisplayObject)
            endif()
          endif()
        endforeach()
      endforeach()
    endif()

    string(APPEND classes_cpp "${qualified}::${class}() {\n"
           "    symbolLibrary().buildFromCatalogue(*this, ${literal});\n}\n")
    set(accessors "")
    foreach(child_name type IN ZIP_LISTS child_names child_types)
      string(REPLACE "rt::" "runtime/display/" header "${type}")
      list(APPEND clip_includes "${header}.h")
      string(APPEND accessors "    std::shared_ptr<${type}> ${child_name}() const;\n")
      string(APPEND classes_cpp "std::shared_ptr<${type}> ${qualified}::${child_name}() const {\n"
             "    return std::dynamic_pointer_cast<${type}>(getChildByName(\"${child_name}\"));\n}\n")
    endforeach()
    string(APPEND clips_h "${open}class ${class} : public rt::MovieClip {\n  public:\n"
           "    ${class}();\n${accessors}};\n${close}\n")
    string(APPEND registry_cpp
           "    r.define<${qualified}>(${literal}, rt::ClassRegistry::MOVIE_CLIP);\n")
  else()  # sound
    string(APPEND sounds_h "${open}class ${class} : public rt::Sound {\n  public:\n"
           "    ${class}();\n};\n${close}\n")
    string(APPEND classes_cpp "${qualified}::${class}()\n"
           "    : rt::Sound(${literal}, symbolLibrary().soundFile(${literal})) {}\n")
    string(APPEND registry_cpp "    r.define<${qualified}>(${literal}, soundBase(r));\n")
  endif()
endforeach()

get_filename_component(source "${CATALOGUE}" NAME)
set(banner "// Generated from ${source} by game/symbols/GenerateSymbols.cmake: edit the catalogue.\n")
set(dir "${OUT}/game/symbols")

list(REMOVE_DUPLICATES clip_includes)
list(SORT clip_includes)
set(includes "#include <memory>\n\n")
foreach(header IN LISTS clip_includes)
  string(APPEND includes "#include \"${header}\"\n")
endforeach()

file(WRITE "${dir}/BitmapSymbols.h" "${banner}#pragma once\n\n"
     "#include \"runtime/display/BitmapData.h\"\n\n"
     "// Bitmap symbols. Each constructor takes width and height, defaulting to the authored size;\n"
     "// every instance of one symbol and size shares its pixels until it writes to them.\n\n"
     "${bitmaps_h}")
file(WRITE "${dir}/ClipSymbols.h" "${banner}#pragma once\n\n${includes}\n"
     "// Sprite and clip symbols. A clip takes its frames, placed children and stop() frame scripts\n"
     "// from the entry of its own name; each named child has an accessor returning the child the\n"
     "// timeline placed under that name (empty when the current frame places none).\n\n"
     "${clips_h}")
file(WRITE "${dir}/SoundSymbols.h" "${banner}#pragma once\n\n"
     "#include \"runtime/sound/Sound.h\"\n\n"
     "// Sound symbols: each holds one sound of the content from construction on.\n\n"
     "${sounds_h}")
file(WRITE "${dir}/SymbolClasses.cpp" "${banner}"
     "#include \"game/symbols/BitmapSymbols.h\"\n"
     "#include \"game/symbols/ClipSymbols.h\"\n"
     "#include \"game/symbols/SoundSymbols.h\"\n"
     "#include \"game/symbols/SymbolRecipes.h\"\n"
     "#include \"game/symbols/registerSymbols.h\"\n"
     "#include \"runtime/content/SymbolLibrary.h\"\n\n"
     "${classes_cpp}\n"
     "void registerSymbols(rt::ClassRegistry& r) {\n${registry_cpp}}\n")
