# The start of the undo drives, sourced after drive.sh: the level "glade" of the project "woods"
# opened through the projects dialog, a light made and then a cube, the cube alone selected and
# placed before the level camera (cubeview.lua's placeCube); width and height hold the window's
# size, ax and ay the overlay position over a point of the cube's front face. undo.lua's look and
# lightAt are defined, plain holds the cube's look and light the light's.
window "3d Application"
lua 'driveMark(engine.window.size.x .. " " .. engine.window.size.y, "drive-size")'
read -r width height <drive-size || true  # the mark has no line end
x=$((width / 2 - 300))
y=$((220 - height / 2))
click $((x + 25)) $((y - 75))
click $((x + 325)) $((y - 75))
click $((x + 541)) $((y - 405))
lua 'dofile("undo.lua") editor.add("light") obj.light.pos.x, obj.light.pos.y, obj.light.pos.z = 3, 6, 8'
# The cube alone selected: the light, selected when it was made, stays so beside a new cube.
lua 'editor.add("cube") editor.deselectAll() editor.select("cube") placeCube("cube", 10)'
lua 'plain = look("cube") light = lightAt("light")'
lua "driveMark(under(0.5, -0.5, 1), \"drive-at\")"
read -r ax ay <drive-at || true
