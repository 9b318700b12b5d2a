-- Elements of several kinds added, deleted and renamed in a random order in three levels,
-- switching between them: every live entry keeps its own values, each level's table (obj,
-- or objN while put aside) lists exactly its live elements, and held tables of deleted ones
-- can still be read.

dofile("verdict.lua")

local kinds = {"mesh", "pointlight", "spotlight", "panel", "particle", "null"}
local levels = {"A", "B", "C"}
local models = {} -- level -> name -> pos.x written last
local current
local held = {}

local function tableOf(name)
	if name == current then return obj end
	return _G["obj" .. name]
end

local function check(where)
	for name, model in pairs(models) do
		local t = tableOf(name)
		if not t then
			expect(false, where .. ": no table of level " .. name)
		else
			local listed, live = 0, 0
			for key, entry in pairs(t) do
				listed = listed + 1
				if not model[key] then
					expect(false, where .. ": " .. name .. " lists " .. key)
				elseif entry.pos.x ~= model[key] then
					expect(false, where .. ": " .. name .. "." .. key .. ".pos.x is " .. tostring(entry.pos.x) ..
						" instead of " .. model[key])
				end
			end
			for _ in pairs(model) do live = live + 1 end
			expectEqual(where .. ": entries of " .. name, listed, live)
		end
	end
end

function main()
	math.randomseed(11)
	for i, name in ipairs(levels) do
		if i > 1 then levelManager.new() end
		level.name = name
		models[name] = {}
	end
	current = levels[#levels]
	for step = 1, 3000 do
		local roll = math.random()
		local model = models[current]
		local name = "e" .. math.random(60)
		if roll < 0.03 then
			local other = levels[math.random(#levels)]
			if other ~= current then
				levelManager.show(other)
				current = other
			end
		elseif model[name] then
			local renamed = "e" .. math.random(60)
			if roll < 0.25 and obj[name].getVertexCount and not model[renamed] then
				level.rename(name, renamed)
				model[renamed], model[name] = model[name], nil
			else
				held[#held + 1] = obj[name]
				level.delete(name)
				model[name] = nil
			end
		else
			level.add(name, kinds[math.random(#kinds)])
			obj[name].pos.x = step
			model[name] = step
		end
		model = models[current]
		local written = "e" .. math.random(60)
		if model[written] then
			obj[written].pos.x = -step
			model[written] = -step
		end
		if step % 250 == 0 then check("step " .. step) end
		if #problems > 10 then break end
	end
	for _, entry in ipairs(held) do
		local pos = entry.pos
		if type(pos) == "table" then local _ = pos.x end
	end
	check("end")
end

local frame = 0
function perframe()
	frame = frame + 1
	if frame == 3 then
		check("frame 3")
		finish()
	end
end
