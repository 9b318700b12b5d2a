!!ARBfp1.0
# Specular materials: the diffuse map on unit 0, the lightmap on unit 1, the
# specular map on unit 2. In: texcoord 2 the eye-space normal, 3 the eye-space
# direction to the viewer. Local 0: the shininess, four times.
# The sun (light 0) on the unit normal n, with l the direction to the sun and
# v the one to the viewer: ambient, diffuse, and the highlight at n.h to the
# power of the shininess (local 0).
TEMP n, l, v, h, lit;
DP3 n.w, fragment.texcoord[2], fragment.texcoord[2];
RSQ n.w, n.w;
MUL n.xyz, fragment.texcoord[2], n.w;
DP3 l.w, state.light[0].position, state.light[0].position;
RSQ l.w, l.w;
MUL l.xyz, state.light[0].position, l.w;
DP3 v.w, fragment.texcoord[3], fragment.texcoord[3];
RSQ v.w, v.w;
MUL v.xyz, fragment.texcoord[3], v.w;
ADD h.xyz, l, v;
DP3 h.w, h, h;
RSQ h.w, h.w;
MUL h.xyz, h, h.w;
DP3 lit.x, n, l;
DP3 lit.y, n, h;
MOV lit.w, program.local[0].x;
LIT lit, lit;
# (scene ambient + sun ambient + sun diffuse) x diffuse map (unit 0) x lightmap
# (unit 1), plus the highlight scaled by the specular map (unit 2).
TEMP colour, diffuse, light, shine;
MAD colour, lit.y, state.lightprod[0].diffuse, state.lightmodel.scenecolor;
ADD colour, colour, state.lightprod[0].ambient;
TEX diffuse, fragment.texcoord[0], texture[0], 2D;
TEX light, fragment.texcoord[1], texture[1], 2D;
MUL colour, colour, diffuse;
MUL colour, colour, light;
TEX shine, fragment.texcoord[0], texture[2], 2D;
MUL shine, shine, state.lightprod[0].specular;
MAD result.color.xyz, shine, lit.z, colour;
MUL result.color.w, diffuse.w, fragment.color.w;
END
