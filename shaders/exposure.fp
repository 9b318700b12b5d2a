!!ARBfp1.0
# The glow's combine: the blurred image on unit 0 (set 0), the sharp frame on
# unit 1 (set 1), local 0 the weight k = 1 / (exposure + 1) in x, y and z.
# Where the blurred image is brighter than the sharp one, light has spread
# from something bright nearby: 2 (1 - k) times that excess is added to the
# frame. Areas of one colour, and the bright things themselves, stay as they
# were.
PARAM weight = program.local[0];
TEMP blurred, sharp, spill, gain;
TEX blurred, fragment.texcoord[0], texture[0], 2D;
TEX sharp, fragment.texcoord[1], texture[1], 2D;
SUB spill, blurred, sharp;
MAX spill, spill, {0, 0, 0, 0};
SUB gain, {1, 1, 1, 1}, weight;
ADD gain, gain, gain;
MAD result.color.xyz, spill, gain, sharp;
MOV result.color.w, sharp.w;
END
