!!ARBfp1.0
# The glow's combine: the blurred light on unit 0 (set 0), the sharp frame on
# unit 1 (set 1), local 0 the weight k = 1 / (exposure + 1) in x, y and z.
# The light is added to the frame 2 (1 - k) times over: halos round the bright
# things; what is darker than the blur's threshold, and far from bright
# things, stays as it was.
PARAM weight = program.local[0];
TEMP light, sharp, gain;
TEX light, fragment.texcoord[0], texture[0], 2D;
TEX sharp, fragment.texcoord[1], texture[1], 2D;
SUB gain, {1, 1, 1, 1}, weight;
ADD gain, gain, gain;
MAD result.color.xyz, light, gain, sharp;
MOV result.color.w, sharp.w;
END
