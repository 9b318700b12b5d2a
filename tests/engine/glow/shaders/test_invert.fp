!!ARBfp1.0
# Inverts the frame's copy on unit 0.
TEMP frame;
TEX frame, fragment.texcoord[0], texture[0], 2D;
SUB result.color.xyz, {1, 1, 1, 1}, frame;
MOV result.color.w, 1;
END
