!!ARBfp1.0
# The screen blur's combine: the blurred image on unit 0 (set 0), the sharp
# frame on unit 1 (set 1), local 0 the share of the blurred image (the same in
# all four; above 1 counts as 1).
TEMP blurred, sharp, share;
TEX blurred, fragment.texcoord[0], texture[0], 2D;
TEX sharp, fragment.texcoord[1], texture[1], 2D;
MOV_SAT share, program.local[0];
LRP result.color, share, blurred, sharp;
END
