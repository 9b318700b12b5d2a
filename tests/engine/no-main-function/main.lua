-- A start script without main(): the start stops in the initialisation after
-- the window opened, and no frame runs (perframe would spoil the verdict).

function perframe()
	local verdict = io.open("verdict.txt", "w")
	verdict:write("failed\na frame ran after main() failed\n")
	verdict:close()
	os.exit()
end
