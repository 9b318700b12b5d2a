-- In editor mode this start script must never run.
local f = io.open("main-lua-ran.txt", "w")
f:write("ran\n")
f:close()
function main() end
