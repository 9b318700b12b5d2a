-- Whether the editor's confirmation box shows in a frame saved by engine.saveFramebuffer:
-- dofile("question.lua") gives question.
dofile("shot.lua")

-- question(path): "shown" when the confirmation box's blue background (0.25, 0.25, 0.5) lies at
-- overlay (390, -190), below and right of its texts, else "none".
function question(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local r, g, b = shot.pixel(390, 190)
	if math.abs(r - 64) <= 12 and math.abs(g - 64) <= 12 and math.abs(b - 128) <= 12 then return "shown" end
	return "none"
end
