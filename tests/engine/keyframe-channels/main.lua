-- A level file with keyframe channels (prepare writes it from channels.txt) is
-- loaded and its "default" animation played, looping, at half weight. Each
-- frame, the channels' frame read through the animation table has moved by
-- their fps over the engine's measured rate of the frame before (back to the
-- start frame once past the end), and every animated float holds the sum of
-- its playing channels at that earlier frame, times the weight. Floats driven
-- only by channels that were never played keep their loaded values. The run
-- ends once the animation has gone round.

dofile("verdict.lua")

-- The nodes of channels.txt, each with its channels.
local nodes = {}
local function readChannels()
	for line in io.lines("channels.txt") do
		local w = {}
		for word in line:gmatch("%S+") do w[#w + 1] = word end
		if w[1] == "mesh" or w[1] == "null" then
			nodes[#nodes + 1] = {name = w[2], channels = {}}
		elseif w[1] == "channel" then
			local c = {animation = w[3], interpolation = tonumber(w[4]), fps = tonumber(w[5]),
				start = tonumber(w[6]), stop = tonumber(w[7]), keys = {}}
			c.group, c.axis = w[2]:match("^(%a+)%.(%a)$")
			for i = 8, #w, 2 do c.keys[#c.keys + 1] = {frame = tonumber(w[i]), value = tonumber(w[i + 1])} end
			table.insert(nodes[#nodes].channels, c)
		end
	end
end

-- A step (0) or linear (1) channel's value at frame x.
local function valueAt(c, x)
	local k = c.keys
	if #k < 2 then return k[1].value end
	if c.interpolation == 0 then
		local value = k[1].value
		for _, key in ipairs(k) do
			if key.frame <= x then value = key.value end
		end
		return value
	end
	if x <= k[1].frame then return k[1].value end
	if x >= k[#k].frame then return k[#k].value end
	local i = 2
	while k[i].frame < x do i = i + 1 end
	local t = (x - k[i - 1].frame) / (k[i].frame - k[i - 1].frame)
	return k[i - 1].value + t * (k[i].value - k[i - 1].value)
end

-- Per driven float ("pos.x" …) of a node: the sum of its "default" channels'
-- values at the frame, times the weight, or the loaded value when only other
-- animations drive it.
local function expectedFloats(node, frame, weight)
	local floats = {}
	for _, c in ipairs(node.channels) do
		local key = c.group .. "." .. c.axis
		if c.animation == "default" then
			floats[key] = (floats[key] or 0) + valueAt(c, frame) * weight
		elseif floats[key] == nil then
			floats[key] = c.group == "scale" and 1 or 0
		end
	end
	return floats
end

-- As channels.txt gives them for every "default" channel; fps is the engine's measured rate.
local keyFps, start, stop, weight = 30, 2, 12, 0.5

function main()
	readChannels()
	level.load("channels.kxl")
	for _, node in ipairs(nodes) do expect(obj[node.name] ~= nil, "no obj." .. node.name) end
	if #problems > 0 then finish() end
	expect(animation.state("box", "default") == "stopped", "a loaded channel does not start stopped")
	animation.playAll()
	animation.loopAll(true)
	animation.blendAll(weight)
	expect(animation.state("box", "default") == "playing", "after playAll: " .. tostring(animation.state("box", "default")))
	expect(animation.state("box", "spin") == "stopped", "playAll played another animation")
	expect(animation.frame("box", "default") == start, "playAll did not start at the start frame")
	expect(animation.startFrame("box", "default") == start and animation.endFrame("box", "default") == stop,
		"the channel's frames")
	expect(animation.blend("box", "default") == weight and animation.loop("box", "default") == true,
		"blendAll or loopAll")
end

local frames, advancing, wraps = 0, 0, 0
local last  -- the frame the player stood at in the frame before, and the rate it stepped by

function perframe()
	frames = frames + 1
	local frame = animation.frame("box", "default")
	if last then
		local advanced = last.rate > 0 and last.frame + keyFps / last.rate or last.frame
		local ok
		if advanced > stop + 1e-4 then
			ok = frame == start
		elseif advanced < stop - 1e-4 then
			ok = math.abs(frame - advanced) <= 1e-4
		else
			ok = frame == start or math.abs(frame - advanced) <= 1e-4
		end
		expect(ok, "frame " .. frames .. ": channel frame " .. frame .. ", expected " .. advanced)
		if frame == start and advanced > stop then wraps = wraps + 1 end
		if last.rate > 0 then advancing = advancing + 1 end

		for _, node in ipairs(nodes) do
			for key, want in pairs(expectedFloats(node, last.frame, weight)) do
				local group, axis = key:match("^(%a+)%.(%a)$")
				local got = obj[node.name][group][axis]
				expect(math.abs(got - want) <= 1e-4 * math.max(1, math.abs(want)),
					"frame " .. frames .. ": " .. node.name .. "." .. key .. " is " .. got .. ", expected " .. want ..
					" at channel frame " .. last.frame)
			end
		end
	end
	last = {frame = frame, rate = fps}
	if (wraps > 0 and advancing >= 20) or #problems > 0 then finish() end
	if frames == 3000 then
		expect(false, "the animation did not go round in " .. frames .. " frames")
		finish()
	end
end
