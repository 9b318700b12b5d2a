!!ARBfp1.0
# Water: the mirror image on unit 0 (texcoord 0, divided by its w), two
# scrolling wave maps on units 1 (texcoord 1) and 2 (texcoord 5) whose texels
# are tangent-space normals (0.5 the flat one); texcoord 2, 3 and 4 the eye-space
# normal, tangent and binormal, 6 the direction to the eye.
# Local 0: (shininess, 0, distortion, fresnel power); local 1: (0, 0, depth
# offset, 0); local 2: the reflectivity, the share of the mirror image at a
# grazing view.
PARAM shape = program.local[0];
PARAM reflectivity = program.local[2];
TEMP wave, second, n, v, l, h, share, coord, mirror, colour, lit, z;
# The waves: both maps' normals added, around 0.
TEX wave, fragment.texcoord[1], texture[1], 2D;
TEX second, fragment.texcoord[5], texture[2], 2D;
ADD wave, wave, second;
SUB wave, wave, 1.0;
MUL n.xyz, fragment.texcoord[3], wave.x;
MAD n.xyz, fragment.texcoord[4], wave.y, n;
ADD n.xyz, n, fragment.texcoord[2];
DP3 n.w, n, n;
RSQ n.w, n.w;
MUL n.xyz, n, n.w;
# The mirror image, shifted by the waves (the shift scaled by w, which the
# lookup divides by).
MUL coord, wave, shape.z;
MUL coord, coord, 0.01;
MUL coord, coord, fragment.texcoord[0].w;
ADD coord.xy, coord, fragment.texcoord[0];
MOV coord.zw, fragment.texcoord[0];
TXP mirror, coord, texture[0], 2D;
# Fresnel: the flatter the view, the more of the mirror image.
DP3 v.w, fragment.texcoord[6], fragment.texcoord[6];
RSQ v.w, v.w;
MUL v.xyz, fragment.texcoord[6], v.w;
DP3_SAT share.x, n, v;
SUB share.x, 1.0, share.x;
POW share.x, share.x, shape.w;
MUL share, reflectivity, share.x;
LRP colour.xyz, share, mirror, fragment.color;
# The sun's highlight.
DP3 l.w, state.light[0].position, state.light[0].position;
RSQ l.w, l.w;
MUL l.xyz, state.light[0].position, l.w;
ADD h.xyz, l, v;
DP3 h.w, h, h;
RSQ h.w, h.w;
MUL h.xyz, h, h.w;
DP3 lit.x, n, l;
DP3 lit.y, n, h;
MOV lit.w, shape.x;
LIT lit, lit;
MAD result.color.xyz, lit.z, state.light[0].diffuse, colour;
MOV result.color.w, fragment.color.w;
# The depth pulled towards the eye by the offset, in proportion to what is
# left of the depth range, so that far water is not pulled over its shores.
SUB z, 1.0, fragment.position.z;
MUL z, z, program.local[1];
SUB result.depth, fragment.position.z, z;
END
