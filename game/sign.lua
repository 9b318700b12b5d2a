-- The sign: a text panel on the board (board.lua) that names the planets and
-- counts down to the comet's next pass by the chime, in DejaVu Sans at 16
-- pixels (fonts/sign.kxf, rasterised when the engine is built).

sign = {name = "sign", font = "sign", file = "fonts/sign.kxf"}

function sign.start()
	if os.fileExists(sign.file) then
		text.loadFont(sign.font, sign.file)
	else
		print(sign.file .. " is missing: building the engine makes it")
	end
end

local function setUpSign(panel)
	if font[sign.font] then panel:font(sign.font) end
	panel.clickable = false
	panel.color.r, panel.color.g, panel.color.b, panel.color.a = 1, 0.9, 0.68, 1
end

function sign.keep() elements.get(sign.name, "textpanel", setUpSign) end

-- The words at t: the comet rings the chime each time it starts a lap.
function sign.words(t)
	local wait = math.max(1, math.ceil(comet.lap - t % comet.lap))
	return "Ember, Tide and Gale circle the sun\nThe comet rings its chime in " .. wait .. " s"
end

function sign.update(t)
	local panel = obj[sign.name]
	local words = sign.words(t)
	if panel:text() ~= words then panel:text(words) end
	-- Right of the small orrery on the board, and nearer than the board.
	local x, y = board.corner()
	panel.pos.x, panel.pos.y, panel.pos.z = x + 80, y - 13, 1
end
