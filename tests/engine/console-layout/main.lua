-- The console read in windows of 1024 x 576, 1280 x 1024 and 640 x 480 over a bright scene, with
-- more lines than fit and a tracked expression. Each window's shot, read row by row from the top,
-- shows the statistics (white), then the newest lines (red), then the prompt (white), then the
-- tracked expression (green): no row holds the text of two parts. And the scene's bright colour
-- shows nowhere inside any part's text: each part lies on a backing that its text reads over.
dofile("verdict.lua")
dofile("shot.lua")

local sizes = {{1024, 576}, {1280, 1024}, {640, 480}}
-- The bright background, told apart from the console's white by its blue.
local bright = {r = 0.95, g = 0.95, b = 0.6}

function main()
	fog.color.r, fog.color.g, fog.color.b = bright.r, bright.g, bright.b
	mouse.visible = false
	engine.glow.on = false
	engine.widescreen.on = false
	physics.gravity.y = 0
	track("6*7")
	for i = 1, 60 do print("message " .. i) end
end

local function kind(r, g, b)
	if r > 170 and g > 170 and b > 170 then return "white" end
	if r > 120 and g < 60 and b < 60 then return "red" end
	if g > 120 and r < 60 and b < 60 then return "green" end
	return nil
end

local function near(value, wanted) return math.abs(value - wanted * 255) < 20 end

-- The parts of the shot from the top: each a run of rows whose text is of one kind, with the
-- columns its text spans. The developer picture in the top right corner is left out.
local function parts(shot, size)
	local found, mixed = {}, nil
	for y = 0, shot.height - 1 do
		local kinds, first, last = {}, {}, {}
		local width = y < 40 and shot.width - 200 or shot.width
		for x = 0, width - 1 do
			local k = kind(shot.pixel(x, y))
			if k then
				kinds[k] = true
				first[k] = first[k] or x
				last[k] = x
			end
		end
		local count, only = 0, nil
		for k in pairs(kinds) do
			count, only = count + 1, k
		end
		if count > 1 and not mixed then mixed = y end
		if count == 1 then
			local top = found[#found]
			if top and top.kind == only then
				top.bottom = y
				top.left, top.right = math.min(top.left, first[only]), math.max(top.right, last[only])
			else
				found[#found + 1] = {kind = only, top = y, bottom = y, left = first[only], right = last[only]}
			end
		end
	end
	return found, mixed
end

local function check(shot, size)
	local name = size[1] .. " x " .. size[2]
	if shot.width ~= size[1] or shot.height ~= size[2] then
		expect(false, name .. ": the shot is " .. shot.width .. " x " .. shot.height)
		return
	end
	local found, mixed = parts(shot, size)
	expect(not mixed, name .. ": row " .. tostring(mixed) .. " holds the text of two parts")
	local order = {}
	for _, part in ipairs(found) do order[#order + 1] = part.kind end
	expectEqual(name .. ": the parts from the top", table.concat(order, " "), "white red white green")
	for _, part in ipairs(found) do
		local shows = 0
		for y = part.top, part.bottom do
			for x = part.left, part.right do
				local r, g, b = shot.pixel(x, y)
				if near(r, bright.r) and near(g, bright.g) and near(b, bright.b) then shows = shows + 1 end
			end
		end
		expectEqual(name .. ": pixels of the bright scene among the " .. part.kind .. " text of rows " .. part.top ..
			" to " .. part.bottom, shows, 0)
	end
end

local step, asked = 1, nil
function perframe()
	if engine.frame == 2 then keyboard.tabUp = true end -- shows the console, as the tab key's release does
	if engine.frame < 4 then return end
	local size = sizes[step]
	if not asked then
		engine.window.size.x, engine.window.size.y = size[1], size[2]
		engine.window.apply()
		asked = engine.frame
	elseif engine.frame == asked + 3 then
		engine.saveFramebuffer("console.tga")
	elseif engine.frame == asked + 4 then
		local shot, why = readShot("console.tga")
		if shot then check(shot, size) else expect(false, why) end
		step, asked = step + 1, nil
		if step > #sizes then finish() end
	end
end
