!!ARBfp1.0
# Reflective objects: the diffuse map on unit 0 (texcoord 0), the mirror image
# on unit 1 (texcoord 1, divided by its w), the lightmap on unit 2 (texcoord
# 2). Local 0: the reflectivity (r, g, b, 1), the share of the mirror image in
# each channel over the diffuse colour lit by the lightmap.
TEMP diffuse, light, mirror, base;
TEX diffuse, fragment.texcoord[0], texture[0], 2D;
TEX light, fragment.texcoord[2], texture[2], 2D;
TXP mirror, fragment.texcoord[1], texture[1], 2D;
MUL base, diffuse, fragment.color;
MUL base.xyz, base, light;
LRP result.color.xyz, program.local[0], mirror, base;
MOV result.color.w, base.w;
END
