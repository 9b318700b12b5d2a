-- Paths and commands a script hands the engine with a zero byte inside: no file name, program
-- or argument can hold one, and the system would read the text only up to it, so acting on
-- another file or command than the script's. Each must act on nothing.

dofile("verdict.lua")

function main()
	-- Files and folders the cut texts would name.
	os.mkdir("real")
	texture.add("pic", 4, 4, 3)
	image.pic:save("source.bmp")
	runCases({
		{"an existing entry before the zero byte", function()
			expectEqual("fileExists", os.fileExists("main.lua\0.png"), false)
			expectEqual("folderExists", os.folderExists("real\0/deeper"), false)
			expectEqual("folderContents", #os.folderContents("real\0/x") + #os.folderContents("\0"), 0)
		end},
		{"a folder made under the name before the zero byte", function()
			os.mkdir("made\0 elsewhere")
			expectEqual("folder made", os.folderExists("made"), false)
		end},
		{"a program or an argument cut short", function()
			os.execute("/bin/touch\0 --help", "touchedProgram")
			os.execute("/bin/touch", "touchedArgument\0 not this")
			expectEqual("program cut", os.fileExists("touchedProgram"), false)
			expectEqual("argument cut", os.fileExists("touchedArgument"), false)
		end},
		{"images written under the name before the zero byte", function()
			image.pic:save("saved.bmp\0.png")
			imageTools.thumbnail("source.bmp", "thumb.bmp\0.txt", 2)
			imageTools.bmpAToTga(1, 1, 1, "source.bmp", "alpha.tga\0.txt")
			for _, name in ipairs({"saved.bmp", "thumb.bmp", "alpha.tga"}) do
				expectEqual(name .. " written", os.fileExists(name), false)
			end
		end},
		{"the same texts without a zero byte still act", function()
			os.execute("/bin/touch", "touched")
			imageTools.thumbnail("source.bmp", "thumb.bmp", 2)
			expect(os.fileExists("touched") and os.folderExists("real") and os.fileExists("thumb.bmp"),
				"plain texts did not act")
		end},
	})
	engine.saveFramebuffer("shot.bmp\0.tga")
end

function perframe()
	if engine.frame == 3 then
		expectEqual("screenshot under the cut name", os.fileExists("shot.bmp"), false)
		finish()
	end
end
