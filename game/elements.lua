-- The game's elements live in the current level, and the level can change
-- under the game: ctrl-r in the console reloads it (its meshes, lights,
-- materials and the rest of what a level file holds go),
-- levelManager.new() and levelManager.show(name) make another level current,
-- and level.load adds a file's elements to it. So no part keeps an element's
-- table from one frame to the next: each frame it looks its elements up by
-- name in obj, and makes again whatever the level lacks.

elements = {}

-- obj[name]; when the level has no element of that name, a new one of that
-- kind (a level.add type), handed to setUp(element, ...) when setUp is
-- given. The second result tells whether the element was made now.
function elements.get(name, kind, setUp, ...)
	local element = obj[name]
	if element then return element, false end
	level.add(name, kind)
	element = obj[name]
	if element and setUp then setUp(element, ...) end
	return element, element ~= nil
end
