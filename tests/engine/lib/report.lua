-- A drive's line in the script log: dofile("report.lua") gives report.

-- report(label, ...): "drive label a b ..." with each value as text.
function report(label, ...)
	local out = {}
	for _, value in ipairs({ ... }) do out[#out + 1] = tostring(value) end
	print("drive " .. label .. " " .. table.concat(out, " "))
end
