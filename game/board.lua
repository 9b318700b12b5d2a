-- The sign's board in the bottom left corner: an image panel showing
-- pictures/board.tga (a dark plate with a gold rim and a small orrery, drawn
-- when the engine is built) at its own size, under the sign's words (see
-- sign.lua), which lie on it nearer the viewer.

board = {name = "signBoard", picture = "pictures/board.tga", margin = 14}

local function setUpBoard(panel)
	panel:load(board.picture)
	panel.clickable = false
end

function board.keep() elements.get(board.name, "panel", setUpBoard) end

-- The panel's top left corner, in window pixels (y up from the top at 0):
-- the corner stays in place when the window changes its size.
function board.corner()
	local panel = obj[board.name]
	return board.margin, -(engine.window.size.y - board.margin - panel.scale.y)
end

function board.update(t)
	local pos = obj[board.name].pos
	pos.x, pos.y = board.corner()
	pos.z = 0
end
